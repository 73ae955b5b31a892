/*
 * Answers questions about a session's status and carries out the changes to it. The queries are
 * worked out from the stored status, open asks, failure and reaped deaths on each call.
 * `setStatus` keeps the asks and the flare evidence in step with the activity, and `openPrompt`
 * stores its ask first and then goes through it. The id builders give each origin a prefix of its
 * own, so the same session yields the same id again and `openPrompt` can recognise the repeat.
 */
#include "TorvelCore/Session/SessionSnapshot.h"

#include <algorithm>
#include <string>

namespace torvel {

bool SessionSnapshot::isAtRest() const {
    return status == AgentActivity::finishedFlare || status == AgentActivity::idle;
}

bool SessionSnapshot::holdsUnseenFailure() const { return failure.has_value() && !failureAcknowledged; }

std::optional<PromptKind> SessionSnapshot::displayedPromptKind() const {
    const auto holds = [this](PromptKind kind) {
        return std::any_of(openPrompts.begin(), openPrompts.end(),
                           [kind](const OpenPrompt& prompt) { return prompt.kind == kind; });
    };
    // The order of these two checks is the priority, not the order of arrival: with a question
    // opened first and a permission second, permission is displayed and `isWaitingOnQuestion` is
    // false.
    if (holds(PromptKind::permission)) return PromptKind::permission;
    if (holds(PromptKind::question)) return PromptKind::question;
    return std::nullopt;
}

bool SessionSnapshot::isWaitingOnPermission() const {
    return status == AgentActivity::needsInput && displayedPromptKind() == PromptKind::permission;
}

bool SessionSnapshot::isWaitingOnQuestion() const {
    return status == AgentActivity::needsInput && displayedPromptKind() == PromptKind::question;
}

std::int64_t SessionSnapshot::stoppedSubagentCount() const {
    return std::count_if(reapedSubagentDeaths.begin(), reapedSubagentDeaths.end(),
                         [](const auto& entry) { return !entry.second.isAbsorbed(); });
}

void SessionSnapshot::setStatus(AgentActivity newStatus, TimePoint at) {
    // Compares with the old status, so it has to run before the assignment below.
    if (bucket(newStatus) != bucket(status)) enteredBucketAt = at;
    status = newStatus;
    if (newStatus != AgentActivity::needsInput) openPrompts.clear();
    if (newStatus == AgentActivity::finishedFlare) return;
    flareEvidence.reset();
    pendingFlareEvidence.reset();
}

void SessionSnapshot::openPrompt(const OpenPrompt& prompt, TimePoint at) {
    const bool alreadyOpen = std::any_of(openPrompts.begin(), openPrompts.end(),
                                         [&prompt](const OpenPrompt& open) { return open.id == prompt.id; });
    if (!alreadyOpen) openPrompts.push_back(prompt);
    // Runs for a repeated id too, whose first stored ask is kept unchanged. `needsInput` is the
    // one activity for which `setStatus` leaves the ask just added in place.
    setStatus(AgentActivity::needsInput, at);
}

std::string SessionSnapshot::legacyPromptId(PromptKind kind, std::string_view sessionId) {
    std::string id = "legacy:";
    id += rawValue(kind);
    id += ':';
    id += sessionId;
    return id;
}

std::string SessionSnapshot::notificationPromptId(std::string_view sessionId) {
    return "notification:" + std::string(sessionId);
}

std::string SessionSnapshot::elicitationPromptId(std::string_view sessionId) {
    return "elicitation:" + std::string(sessionId);
}

std::string SessionSnapshot::witnessPromptId(std::string_view sessionId) {
    return "witness:" + std::string(sessionId);
}

std::string SessionSnapshot::childTaskPromptId(std::string_view childSessionId) {
    return "child-task:" + std::string(childSessionId);
}

} // namespace torvel
