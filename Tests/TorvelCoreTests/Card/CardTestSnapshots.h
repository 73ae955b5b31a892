/*
 * Builds the session snapshots the card tests share, all fixed at one moment, and puts them into
 * common states such as a rung reminder or an open prompt.
 */
#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <functional>

namespace torvel::testing {

inline const TimePoint cardNow = timePointFromSecondsSince1970(1'700'000'000);

// A card's snapshot at `cardNow`, in the given status, changed by `adjust`.
inline SessionSnapshot cardSnapshot(AgentActivity status, const std::function<void(SessionSnapshot&)>& adjust = {}) {
    // The clock is pinned as well, so the session does not read real time.
    SessionSnapshot session(cardNow, TorvelClock([] { return cardNow; }));
    session.status = status;
    session.enteredBucketAt = cardNow;
    // Runs last, so adjust can override the status and the entry time.
    if (adjust) adjust(session);
    return session;
}

inline void ringReminder(SessionSnapshot& session) { session.reminderDueAt = session.reminderFiredAt = cardNow; }

// Give each prompt its own promptId when a session holds several.
inline void holdPermission(SessionSnapshot& session, const std::string& promptId = "p1") {
    session.status = AgentActivity::needsInput;
    session.openPrompts.push_back(OpenPrompt{promptId, PromptKind::permission, PromptOrigin::socket, cardNow});
}

inline void holdQuestion(SessionSnapshot& session) {
    session.status = AgentActivity::needsInput;
    session.openPrompts.push_back(OpenPrompt{"q1", PromptKind::question, PromptOrigin::socket, cardNow});
}

} // namespace torvel::testing
