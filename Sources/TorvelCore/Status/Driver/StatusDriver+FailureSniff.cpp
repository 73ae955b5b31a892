/*
 * Decides which single input a session gets from the error at the tail of its transcript. Without
 * a card, a path or an error of the current episode, the flare is simply confirmed. Otherwise the
 * error is tried as a limit stall, then as a server wait, and what fits neither is sent on as a
 * plain failure.
 */
#include "TorvelCore/Status/Driver/StatusDriver.h"

namespace torvel {

void StatusDriver::sniffTranscriptTailForFailure(const std::string& sessionId) {
    std::optional<std::string> transcriptPath;
    std::optional<SessionSnapshot> session;
    if (auto card = sessions().find(sessionId); card != sessions().end()) {
        transcriptPath = card->second.transcriptPath;
        session = card->second;
    }
    if (!session || !transcriptPath || transcriptPath->empty()) {
        promptInput(StatusInput::flareConfirmed(), sessionId);
        return;
    }

    const std::optional<TailErrorRecord> error = transcriptTailError(*transcriptPath);
    if (!error || !errorBelongsToCurrentEpisode(*error, *session)) {
        promptInput(StatusInput::flareConfirmed(), sessionId);
        return;
    }

    const TorvelClock& clock = statusEngine().clock();
    if (std::optional<LimitStall> stall = limitStall(*error, clock)) {
        promptInput(StatusInput::limitStallDetected(*stall, true), sessionId);
        return;
    }
    if (std::optional<ServerWait> wait = serverWait(*error, clock)) {
        promptInput(StatusInput::serverWaitDetected(*wait, true), sessionId);
        return;
    }
    FailureInfo failure{error->reason, error->recoveryHint, error->occurredAt.value_or(clock())};
    promptInput(StatusInput::failureDetected(std::move(failure), true), sessionId);
}

// An error without a time counts as current. Otherwise it may predate the card's entry into its
// bucket by the allowed skew: if that were 5 seconds and the entry at 100, an error at 95 would
// belong and one at 94 would not.
bool StatusDriver::errorBelongsToCurrentEpisode(const TailErrorRecord& error, const SessionSnapshot& session) {
    if (!error.occurredAt) return true;
    return *error.occurredAt >= addingSeconds(session.enteredBucketAt, -sniffErrorClockSkew);
}

std::optional<LimitStall> StatusDriver::limitStall(const TailErrorRecord& from, const TorvelClock& clock) {
    const TimePoint at = from.occurredAt.value_or(clock());
    return LimitStall::make(from.reason, from.sentence, from.window, at, LimitStall::Source::transcript);
}

std::optional<ServerWait> StatusDriver::serverWait(const TailErrorRecord& from, const TorvelClock& clock) {
    const TimePoint at = from.occurredAt.value_or(clock());
    return ServerWait::make(from.reason, from.sentence, at, ServerWait::Source::transcript);
}

} // namespace torvel
