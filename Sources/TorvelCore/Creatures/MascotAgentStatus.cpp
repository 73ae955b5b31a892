/*
 * Reduces a session's activity to the smaller set of states the mascot can show, and converts
 * those states to and from text. Two predicates group the states into busy and waiting; idle
 * belongs to neither.
 */
#include "TorvelCore/Creatures/MascotAgentStatus.h"

#include "TorvelCore/Session/SessionSnapshot.h"

#include <array>
#include <utility>

namespace torvel::MascotAgentStatuses {

namespace {

constexpr std::array<std::pair<MascotAgentStatus, std::string_view>, 5> raws{{
    {MascotAgentStatus::idle, "idle"},
    {MascotAgentStatus::processing, "processing"},
    {MascotAgentStatus::running, "running"},
    {MascotAgentStatus::waitingApproval, "waitingApproval"},
    {MascotAgentStatus::waitingQuestion, "waitingQuestion"},
}};

} // namespace

// Never gives `processing`: both kinds of work map to `running`. A session that has just finished
// already counts as idle.
MascotAgentStatus of(const SessionSnapshot& session) {
    switch (session.status) {
    case AgentActivity::working:
    case AgentActivity::workingBackground: return MascotAgentStatus::running;
    case AgentActivity::finishedFlare:
    case AgentActivity::idle: return MascotAgentStatus::idle;
    case AgentActivity::needsInput:
        // Only a question is told apart; whatever else the prompt kind says, a session that needs
        // input shows as waiting for approval.
        return session.displayedPromptKind() == PromptKind::question ? MascotAgentStatus::waitingQuestion
                                                                     : MascotAgentStatus::waitingApproval;
    }
    return MascotAgentStatus::idle;
}

// `processing` still matters here, since `fromRaw` can produce it from text.
bool isBusy(MascotAgentStatus status) {
    return status == MascotAgentStatus::processing || status == MascotAgentStatus::running;
}

bool isWaiting(MascotAgentStatus status) {
    return status == MascotAgentStatus::waitingApproval || status == MascotAgentStatus::waitingQuestion;
}

std::string_view rawValue(MascotAgentStatus status) {
    for (const auto& [each, raw] : raws)
        if (each == status) return raw;
    return "idle";
}

// Unknown text gives none, unlike `rawValue`, which falls back to "idle" for a value without a
// row.
std::optional<MascotAgentStatus> fromRaw(std::string_view raw) {
    for (const auto& [each, text] : raws)
        if (text == raw) return each;
    return std::nullopt;
}

} // namespace torvel::MascotAgentStatuses
