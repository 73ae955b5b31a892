/*
 * Feeds the status engine hook events and direct inputs about asks, then checks which asks the
 * session card holds, in what order, and which activity status follows. A test rebuilds the
 * inherited card, plants some state straight into its fields, sends inputs through apply and reads
 * the same card back. What happens to an ask depends on its origin: inferred ones give way to a
 * socket ask, child-task ones stay, and a withdrawn socket ask can pass to the witness. Rebuilding
 * the card does not rewind the simulated clock, so in loops that advance it the later cases start
 * at a later time.
 */
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
#include "TorvelCore/Status/Engine/StatusInput.h"
#include "TorvelCoreTests/Status/Engine/StatusEngineFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// Must equal the time at which the fixture's clock starts: asks opened by the engine before any
// advance are compared with t0.
const TimePoint t0 = timePointFromSecondsSince1970(1'738'314'300);

// Sends the payload through its serialized text, so a test event passes the same parsing as a real
// hook. A payload that does not parse throws and fails the test, instead of leaving an empty
// optional to be dereferenced.
HookEvent hookEvent(JSON payload) {
    const std::optional<HookEvent> event = HookEvent::make(payload.dump());
    if (!event) throw std::runtime_error("test payload is not a hook event");
    return *event;
}

// Passing std::nullopt leaves the session_id key out altogether instead of writing a null, which
// is how the "default" fallback id is reached.
JSON notification(const std::string& type, std::optional<std::string> sessionId = "s1") {
    JSON payload{{"hook_event_name", "Notification"}, {"notification_type", type}};
    if (sessionId) payload["session_id"] = *sessionId;
    return payload;
}

// Serves both as input and as expected value, so comparing with it checks id, kind, origin and
// opening time together.
OpenPrompt socketAsk(const std::string& id, PromptKind kind, TimePoint at) {
    return OpenPrompt{id, kind, PromptOrigin::socket, at};
}

class Prompts : public ::testing::Test, public torvel::testing::StatusEngineFixture {
protected:
    // Lets the cases of one loop share a fixture without sharing card state. The status is written
    // directly, so no earlier input leaves marks on the card that could influence the step under
    // test.
    void freshCard(AgentActivity status) {
        // The clock lambda reads now when it is called, not when the card is built, so a later
        // advance is visible to this card.
        card = SessionSnapshot(now, TorvelClock([this] { return now; }));
        card.status = status;
    }
    StatusEngine::Effects hook(JSON payload) { return apply(StatusInput::hook(hookEvent(std::move(payload)))); }
    // Writes the reading into the card instead of sending a witness sample, because a sample is an
    // input of its own and could change the status or the asks before the step under test.
    void storeWitness(WitnessSample::PaneStatus status, bool standIn) {
        card.witnessStatus = std::string(rawValue(status));
        card.witnessSince = now;
        card.witnessIsStandIn = standIn;
    }
};

} // namespace

// The ask's id is the prefix "notification:" plus the session id, so a repeated notification meets
// the id that is already open and adds no second ask.
TEST_F(Prompts, waitingNotificationOpensOnePermissionAsk) {
    struct Case {
        const char* name;
        // Sent in this order to one and the same card.
        std::vector<JSON> notifications;
        // A null pointer means the card needs no preparation.
        void (*prepare)(SessionSnapshot&);
        std::vector<std::string> expectedIds;  // in opening order
    };
    // The type is trimmed but compared with letter case: " permission_prompt " opens an ask,
    // "Permission_Prompt" does not. An open socket ask already covers the wait, so the
    // notification adds nothing beside "sock-1", and a dismissed card stays quiet.
    const std::vector<Case> cases{
        {"type with spaces around it", {notification(" permission_prompt ")}, nullptr, {"notification:s1"}},
        {"agent needs input", {notification("agent_needs_input")}, nullptr, {"notification:s1"}},
        {"repeated notification", {notification("permission_prompt"), notification("permission_prompt")}, nullptr,
         {"notification:s1"}},
        {"no session id", {notification("permission_prompt", std::nullopt)}, nullptr, {"notification:default"}},
        {"other type", {notification("auth_success")}, nullptr, {}},
        {"different letter case", {notification("Permission_Prompt")}, nullptr, {}},
        {"socket ask already open", {notification("permission_prompt")},
         [](SessionSnapshot& c) { c.openPrompt(socketAsk("sock-1", PromptKind::permission, t0), t0); },
         {"sock-1"}},
        {"user dismissed the needs-you state", {notification("permission_prompt")},
         [](SessionSnapshot& c) { c.needsYouDismissLatch = true; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCard(AgentActivity::working);
        if (c.prepare) c.prepare(card);
        // Read after the preparation, so that the baseline is whatever status the preparation left
        // and the last check measures the notification alone.
        const AgentActivity before = card.status;
        for (const JSON& payload : c.notifications) EXPECT_TRUE(hook(payload).empty());
        std::vector<std::string> ids;
        for (const OpenPrompt& prompt : card.openPrompts) ids.push_back(prompt.id);
        EXPECT_EQ(ids, c.expectedIds);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "notification:s1" passes and "sock-1" does not. The emptiness check must come
        // first because front() needs an element.
        if (!c.expectedIds.empty() && c.expectedIds.front().rfind("notification:", 0) == 0) {
            EXPECT_EQ(card.openPrompts.front(),
                      (OpenPrompt{c.expectedIds.front(), PromptKind::permission, PromptOrigin::notification, t0}));
            EXPECT_EQ(card.status, AgentActivity::needsInput);
        } else {
            EXPECT_EQ(card.status, before);
        }
    }
}

// The agent's own waiting notice is an ask: the turn's end does not answer it, the user's next
// prompt does.
TEST_F(Prompts, aWaitingNotificationsAskOutlivesTheTurnEndUntilTheNextPrompt) {
    struct Case {
        const char* name;
        JSON stop;
    };
    // The two stops differ only in the stop_reason of "user", which shows that even an
    // interruption by the user does not count as an answer to the ask.
    const std::vector<Case> cases{
        {"clean end", {{"hook_event_name", "Stop"}, {"session_id", "s1"}}},
        {"interrupted end", {{"hook_event_name", "Stop"}, {"session_id", "s1"}, {"stop_reason", "user"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCard(AgentActivity::working);
        hook(notification("permission_prompt"));
        advance(1);
        hook(c.stop);
        // With the ask opened at 0 s and the stop at 1 s, the checks run at 4 s, so the ask has to
        // survive some time after the stop and not just the stop itself.
        advance(3);
        EXPECT_EQ(card.status, AgentActivity::needsInput);
        // Has to abort on failure, since the next check calls front(), which is undefined on an
        // empty vector.
        ASSERT_EQ(card.openPrompts.size(), 1u);
        EXPECT_EQ(card.openPrompts.front().origin, PromptOrigin::notification);

        // A submitted prompt clears the ask and resumes work in one step; no separate resolve
        // input is sent.
        hook({{"hook_event_name", "UserPromptSubmit"}, {"session_id", "s1"}, {"prompt", "go on"}});
        EXPECT_TRUE(card.openPrompts.empty());
        EXPECT_EQ(card.status, AgentActivity::working);
    }
}

// Plants every mark that keeps a card out of sight or counted as done, then opens one socket ask
// and expects the marks to be lifted together.
TEST_F(Prompts, openingAnAskBringsTheCardBackAndReplacesInferredAsks) {
    freshCard(AgentActivity::idle);
    card.archived = true;
    card.archivedAt = t0;
    card.archivedByTidy = false;  // the user's own archive
    card.manualRestPhase = SessionRestPhase::dormant;
    card.needsYouDismissLatch = true;
    card.manuallyDone = true;
    card.doneActivityFrontier = DoneActivityFrontier(3, {});
    card.doneActivityFrontier->requiresAttributedCompletion = true;
    // Written straight into the list, so that asks of three origins stand side by side regardless
    // of what opening them would replace. The witness and notification asks are inferred and go;
    // the child-task ask is not and keeps its place ahead of the new one.
    card.openPrompts = {OpenPrompt{"witness:s1", PromptKind::permission, PromptOrigin::witness, t0},
                        OpenPrompt{"notification:s1", PromptKind::permission, PromptOrigin::notification, t0},
                        OpenPrompt{"child-task:c1", PromptKind::question, PromptOrigin::childTask, t0}};
    // Moves the new ask to t0 + 5 s, so the expected list can tell its opening time from that of
    // the surviving ask.
    advance(5);

    apply(StatusInput::promptOpened(socketAsk("sock-1", PromptKind::question, now)));

    EXPECT_EQ(card.status, AgentActivity::needsInput);
    EXPECT_EQ(card.openPrompts,
              (std::vector<OpenPrompt>{OpenPrompt{"child-task:c1", PromptKind::question, PromptOrigin::childTask, t0},
                                       socketAsk("sock-1", PromptKind::question, now)}));
    EXPECT_FALSE(card.archived);
    EXPECT_EQ(card.archivedAt, std::nullopt);
    EXPECT_EQ(card.manualRestPhase, std::nullopt);
    EXPECT_FALSE(card.needsYouDismissLatch);
    EXPECT_FALSE(card.manuallyDone);
    // A new ask is no human prompt: the done frontier keeps its attribution requirement.
    EXPECT_EQ(card.doneActivityFrontier->requiresAttributedCompletion, true);
}

// An ask is known by its id. Opening an id that is already open changes neither the ask nor the
// card, so a repeated message cannot undo the user's done mark.
TEST_F(Prompts, reopeningAnAskAlreadyOpenKeepsTheManualDoneMark) {
    freshCard(AgentActivity::working);
    apply(StatusInput::promptOpened(socketAsk("sock-1", PromptKind::permission, now)));
    card.manuallyDone = true;
    advance(3);
    // Differs from the first opening in kind and time, yet the stored ask remains a permission
    // opened at t0.
    apply(StatusInput::promptOpened(socketAsk("sock-1", PromptKind::question, now)));
    EXPECT_TRUE(card.manuallyDone);
    EXPECT_EQ(card.openPrompts, (std::vector<OpenPrompt>{socketAsk("sock-1", PromptKind::permission, t0)}));
    // An id not yet open counts as a new ask, and that lifts the mark.
    apply(StatusInput::promptOpened(socketAsk("sock-2", PromptKind::question, now)));
    EXPECT_FALSE(card.manuallyDone);
}

// Work resumes only when the answer was taken, no other socket ask is left and no unseen failure
// is pinned. An id that is unknown, or that belongs to an inferred ask, leaves the card as it was.
TEST_F(Prompts, answeringAnAskResumesWorkUnlessSomethingStillNeedsTheUser) {
    struct Case {
        const char* name;
        std::vector<std::string> socketIds;
        std::string answered;
        // Three states: no value pins no failure, false pins one the user has not seen, and true
        // pins one already seen, which no longer holds the card.
        std::optional<bool> failureAcknowledged;  // a pinned failure and whether it was seen
        AgentActivity expected;
        std::vector<std::string> remaining;
        bool settles;  // the answer was taken: inferred asks go, the witness hysteresis is set
    };
    // With "a" and "b" open, answering "a" also drops "notification:s1" and leaves only "b", so
    // the card goes on asking. Answering "zzz" removes nothing, not even the inferred ask.
    const std::vector<Case> cases{
        {"only ask, no failure", {"a"}, "a", std::nullopt, AgentActivity::working, {}, true},
        {"only ask, unseen failure", {"a"}, "a", false, AgentActivity::needsInput, {}, true},
        {"only ask, seen failure", {"a"}, "a", true, AgentActivity::working, {}, true},
        {"another ask stays", {"a", "b"}, "a", std::nullopt, AgentActivity::needsInput, {"b"}, true},
        {"unknown id", {"a"}, "zzz", std::nullopt, AgentActivity::needsInput, {"a", "notification:s1"}, false},
        {"an inferred ask cannot be answered", {"a"}, "notification:s1", std::nullopt, AgentActivity::needsInput,
         {"a", "notification:s1"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCard(AgentActivity::working);
        for (const std::string& id : c.socketIds) {
            apply(StatusInput::promptOpened(socketAsk(id, PromptKind::permission, now)));
        }
        // Added after the socket asks, which would otherwise replace it.
        card.openPrompts.push_back(
            OpenPrompt{"notification:s1", PromptKind::permission, PromptOrigin::notification, now});
        // Tests whether a value is present, not what it is: false must still pin a failure.
        if (c.failureAcknowledged) {
            card.failure = FailureInfo{"boom", std::nullopt, now};
            card.failureAcknowledged = *c.failureAcknowledged;
        }
        advance(1);
        EXPECT_TRUE(apply(StatusInput::promptResolved(c.answered)).empty());
        EXPECT_EQ(card.status, c.expected);
        std::vector<std::string> ids;
        for (const OpenPrompt& prompt : card.openPrompts) ids.push_back(prompt.id);
        EXPECT_EQ(ids, c.remaining);
        // A rejected answer must leave this flag down, as it is on a fresh card.
        EXPECT_EQ(card.witnessBlockedHysteresis, c.settles);
    }
}

// When the socket drops, a real blocked reading takes the ask over: id, kind and opening time stay
// and only the origin becomes witness. Otherwise the ask is removed and the card works again.
TEST_F(Prompts, withdrawnAskPassesToTheWitnessWhileThePaneShowsTheAgentBlocked) {
    using PaneStatus = WitnessSample::PaneStatus;
    struct Case {
        const char* name;
        std::optional<PaneStatus> witness;
        // Marks the reading as a substitute, which is not enough to keep the ask even when it says
        // blocked.
        bool standIn;
        // Seconds between storing the reading and the disconnect. The 4000 s case shows that a
        // real blocked reading does not expire here.
        double witnessAge;
        bool keptByWitness;
    };
    const std::vector<Case> cases{
        {"real blocked reading", PaneStatus::blocked, false, 0, true},
        {"old real blocked reading", PaneStatus::blocked, false, 4000, true},
        {"substitute blocked reading", PaneStatus::blocked, true, 0, false},
        {"real working reading", PaneStatus::working, false, 0, false},
        {"no reading", std::nullopt, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCard(AgentActivity::working);
        apply(StatusInput::promptOpened(socketAsk("sock-1", PromptKind::question, now)));
        // Taken before the clock moves, because an ask kept for 4000 s must still show its first
        // opening time. Later cases no longer start at t0, so the constant would not do.
        const TimePoint openedAt = now;
        if (c.witness) storeWitness(*c.witness, c.standIn);
        advance(c.witnessAge);

        apply(StatusInput::promptSocketDisconnected("sock-1"));

        if (c.keptByWitness) {
            EXPECT_EQ(card.status, AgentActivity::needsInput);
            EXPECT_EQ(card.openPrompts,
                      (std::vector<OpenPrompt>{OpenPrompt{"sock-1", PromptKind::question, PromptOrigin::witness, openedAt}}));
            EXPECT_FALSE(card.witnessBlockedHysteresis);
        } else {
            EXPECT_EQ(card.status, AgentActivity::working);
            EXPECT_TRUE(card.openPrompts.empty());
            EXPECT_TRUE(card.witnessBlockedHysteresis);
        }
    }

    // A disconnect for an ask the card does not hold changes nothing.
    freshCard(AgentActivity::working);
    apply(StatusInput::promptOpened(socketAsk("sock-1", PromptKind::question, now)));
    apply(StatusInput::promptSocketDisconnected("sock-2"));
    EXPECT_EQ(card.status, AgentActivity::needsInput);
    EXPECT_EQ(card.openPrompts.size(), 1u);
    EXPECT_FALSE(card.witnessBlockedHysteresis);
}

// All dialogs of a session share one ask, "elicitation:s1", while a counter tracks how many are
// open. Two announcements give a count of 2 but one ask; the responses take it to 1 and then 0,
// and only the last closes the ask.
TEST_F(Prompts, elicitationStaysOpenUntilEveryAnnouncedDialogCloses) {
    freshCard(AgentActivity::working);
    hook(notification("elicitation_dialog"));
    // The URL variant counts like the plain dialog, and the spaces around its type are trimmed.
    hook(notification(" elicitation_url_dialog "));
    EXPECT_EQ(card.elicitationsOutstanding, 2);
    EXPECT_EQ(card.openPrompts,
              (std::vector<OpenPrompt>{OpenPrompt{"elicitation:s1", PromptKind::question, PromptOrigin::elicitation, t0}}));
    EXPECT_EQ(card.status, AgentActivity::needsInput);

    hook(notification("elicitation_response"));
    EXPECT_EQ(card.elicitationsOutstanding, 1);
    EXPECT_EQ(card.openPrompts.size(), 1u);
    EXPECT_EQ(card.status, AgentActivity::needsInput);

    hook(notification("elicitation_response"));
    EXPECT_EQ(card.elicitationsOutstanding, 0);
    EXPECT_TRUE(card.openPrompts.empty());
    EXPECT_EQ(card.status, AgentActivity::working);

    // A stray response without an open dialog only resets the count.
    card.elicitationsOutstanding = 4;
    // One response takes the planted 4 to 0, not 3: with no ask open the count is stale, and a
    // leftover would keep a later dialog open too long.
    hook(notification("elicitation_response"));
    EXPECT_EQ(card.elicitationsOutstanding, 0);
    EXPECT_EQ(card.status, AgentActivity::working);

    // After the user dismissed the needs-you state, announcements do not reopen the ask.
    card.needsYouDismissLatch = true;
    // The count stays at 0 as well, so an announcement that was ignored needs no response to
    // balance it.
    hook(notification("elicitation_dialog"));
    EXPECT_TRUE(card.openPrompts.empty());
    EXPECT_EQ(card.elicitationsOutstanding, 0);
}

// Once a dedicated hook has been seen, the card ignores elicitation notifications. Otherwise one
// dialog reported both ways would count twice, or the echoed response would close the ask while
// the dialog is still open.
TEST_F(Prompts, dedicatedElicitationHooksSilenceElicitationNotifications) {
    freshCard(AgentActivity::working);
    hook({{"hook_event_name", "Elicitation"}, {"session_id", "s1"}});
    EXPECT_TRUE(card.elicitationHooksSeen);
    EXPECT_EQ(card.elicitationsOutstanding, 1);
    EXPECT_EQ(card.status, AgentActivity::needsInput);

    // The notification echo of the same dialog neither counts nor closes it.
    hook(notification("elicitation_dialog"));
    hook(notification("elicitation_response"));
    EXPECT_EQ(card.elicitationsOutstanding, 1);
    EXPECT_EQ(card.openPrompts.size(), 1u);

    hook({{"hook_event_name", "ElicitationResult"}, {"session_id", "s1"}});
    EXPECT_EQ(card.elicitationsOutstanding, 0);
    EXPECT_TRUE(card.openPrompts.empty());
    EXPECT_EQ(card.status, AgentActivity::working);

    // Without a session id the ask falls back to the id suffix "default".
    hook({{"hook_event_name", "Elicitation"}});
    EXPECT_EQ(card.openPrompts.front().id, "elicitation:default");
}

// The type must match exactly. Unlike the permission and elicitation types it is not trimmed, so "
// idle_prompt" stores no reading.
TEST_F(Prompts, idlePromptNotificationIsASubstituteIdleReading) {
    struct Case {
        const char* type;
        bool reads;
    };
    for (const Case& c : std::vector<Case>{{"idle_prompt", true}, {"Idle_prompt", false}, {" idle_prompt", false}}) {
        SCOPED_TRACE(c.type);
        freshCard(AgentActivity::working);
        hook(notification(c.type));
        if (c.reads) {
            EXPECT_EQ(card.witnessStatus, "idle");
            EXPECT_EQ(card.witnessSince, now);
            // Flagged as a substitute without a marker, which keeps it distinct from a reading
            // taken from the pane itself. It is only noted on the card; the status stays working.
            EXPECT_TRUE(card.witnessIsStandIn);
            EXPECT_FALSE(card.witnessMarkerBacked);
        } else {
            EXPECT_EQ(card.witnessStatus, std::nullopt);
        }
        EXPECT_EQ(card.status, AgentActivity::working);
        EXPECT_TRUE(card.openPrompts.empty());
    }
}

// An interrupt found in the transcript while an ask is open does not end the turn at once. The
// ask's id is parked in pendingInterruptAskIds, and the turn ends as interrupted when that ask
// leaves, whether answered, withdrawn, closed or released.
TEST_F(Prompts, askSeenByATranscriptInterruptEndsTheTurnOnceItIsGone) {
    struct Case {
        const char* name;
        OpenPrompt ask;
        bool unseenFailure;
        // Builds the input that takes the ask away. The lambdas capture nothing, so they convert
        // to this plain function pointer.
        StatusInput (*removal)();
    };
    const std::vector<Case> cases{
        {"answered", socketAsk("sock-1", PromptKind::permission, t0), false,
         [] { return StatusInput::promptResolved("sock-1"); }},
        {"withdrawn", socketAsk("sock-1", PromptKind::permission, t0), false,
         [] { return StatusInput::promptSocketDisconnected("sock-1"); }},
        {"withdrawn with an unseen failure", socketAsk("sock-1", PromptKind::permission, t0), true,
         [] { return StatusInput::promptSocketDisconnected("sock-1"); }},
        {"elicitation closed", OpenPrompt{"elicitation:s1", PromptKind::question, PromptOrigin::elicitation, t0}, false,
         [] {
             // Static storage keeps the event alive after the lambda returns, so the returned
             // input cannot refer to a destroyed local.
             static const HookEvent result =
                 hookEvent({{"hook_event_name", "ElicitationResult"}, {"session_id", "s1"}});
             return StatusInput::hook(result);
         }},
        {"released by a real idle reading", OpenPrompt{"witness:s1", PromptKind::permission, PromptOrigin::witness, t0},
         false, [] { return StatusInput::witnessSample(WitnessSample{WitnessSample::PaneStatus::idle, false, false}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCard(AgentActivity::working);
        // The same id as in the interrupt below, so the interrupt concerns the turn the card is
        // in.
        card.claudeTurnPromptId = "turn-1";
        // An elicitation ask closes when its count reaches 0, so a planted ask needs a count of 1
        // for the single result to bring down.
        if (c.ask.origin == PromptOrigin::elicitation) card.elicitationsOutstanding = 1;
        card.openPrompt(c.ask, now);
        if (c.unseenFailure) card.failure = FailureInfo{"boom", std::nullopt, now};

        apply(StatusInput::transcriptTurnInterrupted(ClaudeTranscriptInterrupt{"turn-1", now, false}));
        // Proves that the end is deferred before the ask is removed; without it, the later checks
        // could pass on a turn that had ended too early.
        ASSERT_EQ(card.pendingInterruptAskIds, (std::set<std::string>{c.ask.id}));
        ASSERT_EQ(card.status, AgentActivity::needsInput);

        advance(2);
        apply(c.removal());

        EXPECT_TRUE(card.turnEndStamped);
        EXPECT_TRUE(card.interrupted);
        EXPECT_TRUE(card.pendingInterruptAskIds.empty());
        // The turn is stamped as ended here too, but a failure nobody has seen outranks the
        // finished state and keeps the card asking.
        if (c.unseenFailure) {
            EXPECT_EQ(card.status, AgentActivity::needsInput);
        } else {
            EXPECT_EQ(card.status, AgentActivity::finishedFlare);
            // An interrupted turn takes the finished status with suppression set, so the status
            // alone does not describe the outcome.
            EXPECT_TRUE(card.flareSuppressed);
        }
    }
}
