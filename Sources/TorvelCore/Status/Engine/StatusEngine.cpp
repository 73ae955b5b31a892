#include "TorvelCore/Status/Engine/StatusEngine.h"

#include "TorvelCore/Text/Text.h"

#include <utility>

namespace torvel {

StatusEngine::StatusEngine(TorvelClock clock, StatusConstants constants)
    : clock_(std::move(clock)), constants_(constants) {}

StatusEngine::StatusEngine(std::function<TimePoint()> read, StatusConstants constants)
    : clock_(std::move(read)), constants_(constants) {}

void StatusEngine::move(AgentActivity to, SessionSnapshot& on, TimePoint at, bool suppressFlare,
                        FlareEvidence evidence) const {
    // A session with an unseen failure never flares: it asks for the user instead.
    if (to == AgentActivity::finishedFlare && on.holdsUnseenFailure()) to = AgentActivity::needsInput;
    const AgentActivity before = on.status;

    on.flareSuppressed = to == AgentActivity::finishedFlare && suppressFlare;
    if (to != AgentActivity::needsInput) on.pendingInterruptAskIds.clear();
    if (bucket(to) != bucket(before)) on.lastStirAt = at;

    // Only the tidy rule's archive gives way to new activity; the user's archive stays.
    const bool livens = to == AgentActivity::working || to == AgentActivity::workingBackground ||
                        to == AgentActivity::needsInput;
    if (on.archived && on.archivedByTidy && livens) {
        on.archived = false;
        on.archivedAt.reset();
        on.archivedByTidy = false;
    }
    on.setStatus(to, at);

    // A repeated flare keeps the evidence of the first one.
    if (to == AgentActivity::finishedFlare && before != AgentActivity::finishedFlare) on.flareEvidence = evidence;
}

void StatusEngine::takeLiveAuthority(SessionSnapshot& on, TimePoint at) const {
    // The ask came only from the agent list; live observation now takes over.
    if (on.claudeAgentListOnly && on.status == AgentActivity::needsInput && on.openPrompts.empty() &&
        !on.holdsUnseenFailure()) {
        move(AgentActivity::idle, on, at);
    }
    on.claudeAgentListOnly = false;
}

bool StatusEngine::permitsAutomaticEnd(const SessionSnapshot& on) {
    return !on.doneActivityFrontier || on.doneActivityFrontier->permitsAutomaticEnd();
}

bool StatusEngine::isTrue(const JSON* value) {
    if (value == nullptr) return false;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number_integer()) return value->get<std::int64_t>() != 0;
    if (value->is_number_unsigned()) return value->get<std::uint64_t>() != 0;
    if (value->is_number_float()) return value->get<double>() != 0;
    if (value->is_string()) return Text::lowercased(value->get_ref<const std::string&>()) == "true";
    return false;
}

} // namespace torvel
