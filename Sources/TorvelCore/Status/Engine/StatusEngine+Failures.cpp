/*
 * Reads a failed turn end as a limit stall, a server wait or a plain failure, and puts the result
 * on the card. For a stop failure the caller tries them in that order, and the plain failure is
 * the fallback that always has a text. Pinning a failure asks for the user whatever the status
 * was, while a stall or a wait moves only a running card. Acknowledging or withdrawing the failure
 * lets the card leave needsInput once no prompt is open.
 */
#include "TorvelCore/Status/Engine/StatusEngine.h"

#include "TorvelCore/Status/StatusRecordText.h"

#include <algorithm>

namespace torvel {

namespace {

constexpr std::string_view errorKey = "error";
constexpr std::string_view closingSentenceKey = "last_assistant_message";
// Kimi's failed turn names its error in a sentence of its own.
constexpr std::string_view errorMessageKey = "error_message";
constexpr std::string_view abnormalEndReason = "the turn ended abnormally";

std::optional<std::string> trimmedString(const HookEvent& event, std::string_view key) {
    const auto text = event.string(key);
    if (!text) return std::nullopt;
    return StatusRecordText::trimmedNonEmpty(*text);
}

std::optional<std::string> closingSentence(const HookEvent& event) {
    // The assistant's last message wins; the error message is read only when that one is missing
    // or blank.
    if (std::optional<std::string> sentence = trimmedString(event, closingSentenceKey)) return sentence;
    return trimmedString(event, errorMessageKey);
}

bool isRunning(AgentActivity status) {
    return status == AgentActivity::working || status == AgentActivity::workingBackground;
}

} // namespace

std::optional<LimitStall> StatusEngine::limitStall(const HookEvent& from, TimePoint at) const {
    const auto sentence = closingSentence(from);
    // An error token alone is not enough: without a sentence there is no stall, and the event
    // falls through to the next reading.
    if (!sentence) return std::nullopt;
    const auto token = trimmedString(from, errorKey);
    return LimitStall::make(token, sentence, std::nullopt, at, LimitStall::Source::stopFailure);
}

std::optional<ServerWait> StatusEngine::serverWait(const HookEvent& from, TimePoint at) const {
    const auto sentence = closingSentence(from);
    if (!sentence) return std::nullopt;
    const auto token = trimmedString(from, errorKey);
    return ServerWait::make(token, sentence, at, ServerWait::Source::stopFailure);
}

FailureInfo StatusEngine::failure(const HookEvent& from, TimePoint at) const {
    const auto sentence = closingSentence(from);
    if (auto token = trimmedString(from, errorKey)) {
        // A token such as server_error becomes the text "server error", with the sentence beside
        // it. Without a token the sentence takes the main place, and without either the fixed
        // reason does.
        std::replace(token->begin(), token->end(), '_', ' ');
        return FailureInfo{*token, sentence, at};
    }
    return FailureInfo{sentence.value_or(std::string(abnormalEndReason)), std::nullopt, at};
}

bool StatusEngine::pinFailure(const FailureInfo& failure, SessionSnapshot& on, TimePoint at) const {
    // The first unseen failure keeps its place until the user has seen it.
    const bool pins = !on.holdsUnseenFailure();
    if (pins) {
        on.failure = failure;
        on.failureAcknowledged = false;
        on.limitStall.reset();
    }
    // These steps run even when the failure was not pinned. If A is unseen when B arrives, A stays
    // and the result is false, yet the card still leaves the archive and asks for the user.
    on.sideState = StatusSideState::none;
    on.archived = false;
    on.archivedAt.reset();
    on.archivedByTidy = false;
    move(AgentActivity::needsInput, on, at);
    return pins;
}

void StatusEngine::applyLimitStall(const LimitStall& stall, SessionSnapshot& on, TimePoint at) const {
    on.sideState = StatusSideState::none;
    // An older stall never replaces a newer one.
    if (!on.limitStall || on.limitStall->occurredAt() <= stall.occurredAt()) on.limitStall = stall;
    // The deaths are absorbed before the failure that came from them is withdrawn, and both come
    // before the status is chosen, so a withdrawn failure no longer sends the card to needsInput.
    absorbRecordedDeaths(on);
    withdrawFailurePinnedFromAbsorbedDeaths(on, at);
    if (isRunning(on.status)) {
        move(on.holdsUnseenFailure() ? AgentActivity::needsInput : AgentActivity::idle, on, at);
    }
}

void StatusEngine::applyServerWait(const ServerWait& wait, SessionSnapshot& on, TimePoint at) const {
    on.sideState = StatusSideState::none;
    // On equal times the arriving wait wins. A wait held from 10:05 stays against one from 10:03
    // but yields to another from 10:05.
    if (!on.serverWait || on.serverWait->occurredAt() <= wait.occurredAt()) on.serverWait = wait;
    if (!isRunning(on.status)) return;
    if (on.holdsUnseenFailure()) {
        move(AgentActivity::needsInput, on, at);
    } else {
        // Unlike a stall, a wait does not force rest: live subagents or young background work keep
        // the card running.
        moveToRunningOrRest(on, at);
    }
}

void StatusEngine::acknowledgeFailure(SessionSnapshot& on, TimePoint at) const {
    on.failureAcknowledged = true;
    // The failure itself stays on the card, only marked as seen. An open prompt still needs the
    // user, so it holds the status.
    if (on.status == AgentActivity::needsInput && on.openPrompts.empty()) move(AgentActivity::idle, on, at);
}

void StatusEngine::withdrawFailureOnContinuation(SessionSnapshot& on, TimePoint at) const {
    // Without a failure nothing is withdrawn, and a stall or wait on the card survives.
    if (!on.failure) return;
    on.failure.reset();
    on.failureAcknowledged = false;
    on.lastTailError.reset();
    on.limitStall.reset();
    on.serverWait.reset();
    if (on.status != AgentActivity::needsInput || !on.openPrompts.empty()) return;
    moveToRunningOrRest(on, at);
}

void StatusEngine::moveToRunningOrRest(SessionSnapshot& on, TimePoint at) const {
    // Subagents come first: with one active subagent and a young background task the card is
    // working, not workingBackground.
    if (on.activeSubagentCount() > 0) {
        move(AgentActivity::working, on, at);
    } else if (on.holdsYoungBackgroundWork(at, constants_.backgroundWorkRestAfter)) {
        move(AgentActivity::workingBackground, on, at);
    } else {
        move(AgentActivity::idle, on, at);
    }
}

} // namespace torvel
