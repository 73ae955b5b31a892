// Whole stories of one card through the reducer and the engine, on a clock the story advances.
#include "TorvelCoreTests/Session/HookReducerFixture.h"

#include "TorvelCore/Status/Engine/StatusInput.h"

using namespace torvel;
using namespace torvel::testing;

namespace {

using Pane = WitnessSample::PaneStatus;

// Hook events go in through the inherited reduce, while inputs that are not hooks go straight to
// the engine through apply. Both act on the same stored card, so a story can mix them freely.
// Effects come back as text lines, and tests compare them in order.
class StatusStories : public ReducerTest {
protected:
    Lines apply(StatusInput input, const std::string& key = "s1") {
        return effectTexts(engine.apply(input, card(key)));
    }
    // The key is needed twice, once inside the input and once to pick the card it is applied to.
    Lines tick(const std::string& key = "s1") { return apply(StatusInput::tick(key), key); }
    // The defaults describe a sample read from the pane itself. A sample that replaces the pane's
    // reading sets standIn, and markerBacked decides whether a later flare rests on marker or
    // inferred evidence.
    Lines witness(Pane status, bool standIn = false, bool markerBacked = false) {
        return apply(StatusInput::witnessSample(WitnessSample{status, standIn, markerBacked}));
    }

    std::vector<std::string> promptIds() {
        std::vector<std::string> ids;
        for (const OpenPrompt& prompt : card().openPrompts) ids.push_back(prompt.id);
        return ids;
    }

    // A local card whose turn is running: the user's prompt, then quiet.
    void startTurn() {
        reduce("SessionStart", {{"cwd", "/work/app"}});
        reduce("UserPromptSubmit", {{"prompt", "make the tests pass"}, {"cwd", "/work/app"}});
        // A fatal assertion in a helper returns only from the helper, so the calling test would
        // still run on.
        ASSERT_EQ(card().status, AgentActivity::working);
    }
};

const JSON local = {{"cwd", "/work/app"}};

JSON at(JSON fields) {
    // The update overwrites, so a cwd already in the fields gives way to the local one. The
    // argument is a copy and the caller's object stays as it was.
    fields.update(local);
    return fields;
}

} // namespace

TEST_F(StatusStories, aPlainTurnRunsFromPromptThroughAToolToAFinishTheAgentDeclares) {
    EXPECT_EQ(reduce("SessionStart", local),
              (Lines{"stopMonitor s1", "tryMonitorSession s1", "tryMonitorSession s1", "playSound SessionStart"}));
    EXPECT_EQ(card().status, AgentActivity::idle);

    advance(5);
    EXPECT_EQ(reduce("UserPromptSubmit", at({{"prompt", "make the tests pass"}})),
              (Lines{"tryMonitorSession s1", "playSound UserPromptSubmit", "setActiveSession s1"}));
    EXPECT_EQ(card().status, AgentActivity::working);
    EXPECT_EQ(card().lastUserPrompt, "make the tests pass");
    EXPECT_EQ(card().lastRealInteractionAt, now);

    advance(2);
    EXPECT_EQ(reduce("PreToolUse", at({{"tool_name", "Bash"}, {"tool_input", {{"command", "make test"}}}})),
              (Lines{"tryMonitorSession s1", "playSound PreToolUse", "setActiveSession s1"}));
    EXPECT_EQ(card().currentTool, "Bash");

    advance(40);
    EXPECT_EQ(reduce("PostToolUse", at({{"tool_name", "Bash"}, {"tool_response", {{"stdout", "ok"}}}})),
              (Lines{"tryMonitorSession s1", "playSound PostToolUse", "setActiveSession s1"}));
    // The finished tool moves from currentTool into the history, so the card names no running tool
    // until the next PreToolUse.
    ASSERT_EQ(card().toolHistory.size(), 1u);
    EXPECT_EQ(card().toolHistory[0].tool, "Bash");
    EXPECT_EQ(card().currentTool, std::nullopt);

    advance(3);
    const TimePoint stoppedAt = now;
    // The closing message ends the turn with the agent's own word, so the flare carries reported
    // evidence and the completion is queued before the sound. The silent stories below reach the
    // same status with inferred evidence and no completion.
    EXPECT_EQ(reduce("Stop", at({{"last_assistant_message", "All 12 tests pass.\n\u2713 Done"}})),
              (Lines{"enqueueCompletion s1", "tryMonitorSession s1", "playSound Stop"}));
    EXPECT_EQ(card().status, AgentActivity::finishedFlare);
    EXPECT_EQ(card().flareEvidence, FlareEvidence::reported);
    EXPECT_TRUE(card().declaredDone);
    EXPECT_FALSE(card().interrupted);
    EXPECT_TRUE(card().turnEndStamped);
    EXPECT_TRUE(card().openPrompts.empty());
    EXPECT_EQ(card().lastAssistantMessage, "All 12 tests pass.\n\u2713 Done");
    ASSERT_EQ(card().recentMessages.size(), 2u);
    EXPECT_TRUE(card().recentMessages[0].isUser);
    EXPECT_FALSE(card().recentMessages[1].isUser);

    // The finish shows for the flare's lifetime, then the card rests.
    now = addingSeconds(stoppedAt, 599);
    EXPECT_TRUE(tick().empty());
    EXPECT_EQ(card().status, AgentActivity::finishedFlare);
    now = addingSeconds(stoppedAt, 600);
    EXPECT_TRUE(tick().empty());
    EXPECT_EQ(card().status, AgentActivity::idle);
}

TEST_F(StatusStories, aSessionEndForAnUnknownKeyOnlyAsksForTheCardsRemoval) {
    // The reducer does not drop the card itself but returns the removal as an effect. The card can
    // still be read afterwards and holds the event's cwd.
    EXPECT_EQ(reduce("SessionEnd", {{"session_id", "gone"}, {"cwd", "/work/app"}}), (Lines{"removeSession gone"}));
    EXPECT_EQ(card("gone").status, AgentActivity::idle);
    EXPECT_EQ(card("gone").cwd, "/work/app");
}

TEST_F(StatusStories, aStopFailureStallsOnALimitWithItsSentenceAndPinsAFailureWithout) {
    startTurn();
    advance(10);
    // A limit needs both the token, matched regardless of case, and a sentence to show. With both,
    // the card rests in a stall and no failure is pinned.
    EXPECT_EQ(reduce("StopFailure", at({{"error", "Rate_Limit"}, {"last_assistant_message", "Limit reached until 5pm"}})),
              (Lines{"tryMonitorSession s1", "playSound StopFailure"}));
    EXPECT_EQ(card().status, AgentActivity::idle);
    ASSERT_TRUE(card().limitStall);
    EXPECT_EQ(card().limitStall->sentence(), "Limit reached until 5pm");
    EXPECT_EQ(card().failure, std::nullopt);

    // The same token without a sentence is a failure the user must see.
    reduce("UserPromptSubmit", at({{"prompt", "try again"}}));
    // A new prompt ends the stall, so the next StopFailure is judged afresh.
    EXPECT_EQ(card().limitStall, std::nullopt);
    advance(10);
    EXPECT_EQ(reduce("StopFailure", at({{"error", "Rate_Limit"}})),
              (Lines{"tryMonitorSession s1", "playSound StopFailure", "setActiveSession s1"}));
    EXPECT_EQ(card().status, AgentActivity::needsInput);
    // The reason is built from the token with its underscore turned into a space and its capitals
    // kept: Rate_Limit becomes Rate Limit.
    EXPECT_EQ(card().failure, (FailureInfo{"Rate Limit", std::nullopt, now}));
    EXPECT_TRUE(card().holdsUnseenFailure());

    // A turn end cannot flare over an unseen failure; acknowledging it lets the card rest.
    reduce("Stop", local);
    // Stop would normally lead to finishedFlare. The unseen failure holds the card in needsInput,
    // and this stop brings no flare later: acknowledging leads to idle.
    EXPECT_EQ(card().status, AgentActivity::needsInput);
    EXPECT_TRUE(apply(StatusInput::failureAcknowledged()).empty());
    EXPECT_EQ(card().status, AgentActivity::idle);

    // Neither token nor sentence: the plain failure sentence.
    reduce("UserPromptSubmit", at({{"prompt", "once more"}}));
    reduce("StopFailure", local);
    EXPECT_EQ(card().failure, (FailureInfo{"the turn ended abnormally", std::nullopt, now}));
}

TEST_F(StatusStories, aSilentRunningCardIsSniffedOnceAndFlaresWhenTheTranscriptConfirms) {
    startTurn();
    const TimePoint lastHeard = now;
    // With no tool running the limit is backstopBare, 300 seconds since the last event. The tick
    // one second earlier must stay silent.
    now = addingSeconds(lastHeard, 299);
    EXPECT_TRUE(tick().empty());
    now = addingSeconds(lastHeard, 300);
    EXPECT_EQ(tick(), (Lines{"sniffTranscriptTail s1"}));
    EXPECT_EQ(card().sideState, StatusSideState::sniffPending);
    // Nothing declared the turn finished, silence alone raised the question, so a confirmed flare
    // will count as inferred. Until the answer comes the card keeps its working status.
    EXPECT_EQ(card().pendingFlareEvidence, FlareEvidence::inferred);
    EXPECT_EQ(card().status, AgentActivity::working);
    advance(30);
    EXPECT_TRUE(tick().empty());  // one sniff at a time

    EXPECT_TRUE(apply(StatusInput::flareConfirmed()).empty());
    EXPECT_EQ(card().status, AgentActivity::finishedFlare);
    EXPECT_EQ(card().flareEvidence, FlareEvidence::inferred);
    EXPECT_EQ(card().sideState, StatusSideState::none);
    EXPECT_EQ(card().pendingFlareEvidence, std::nullopt);
    // A late confirmation with no sniff pending changes nothing.
    apply(StatusInput::flareConsumed());
    // The sniff was used up by the first confirmation, so this one finds nothing pending and
    // cannot lift the idle card back into a flare.
    EXPECT_TRUE(apply(StatusInput::flareConfirmed()).empty());
    EXPECT_EQ(card().status, AgentActivity::idle);
}

TEST_F(StatusStories, aSniffedFailureCountsOnlyWhileItsSniffIsPending) {
    startTurn();
    reduce("PreToolUse", at({{"tool_name", "Bash"}}));
    const FailureInfo sniffed{"API Error: 529 overloaded", std::nullopt, now};

    // Unasked for, a sniffed failure is dropped.
    EXPECT_TRUE(apply(StatusInput::failureDetected(sniffed, true)).empty());
    EXPECT_EQ(card().failure, std::nullopt);

    // A tool in progress settles after the shorter backstop.
    advance(180);
    EXPECT_EQ(tick(), (Lines{"sniffTranscriptTail s1"}));
    EXPECT_TRUE(apply(StatusInput::failureDetected(sniffed, true)).empty());
    EXPECT_EQ(card().status, AgentActivity::needsInput);
    EXPECT_EQ(card().failure, sniffed);
    // The failure answers the sniff and closes it, which is why the confirmation that follows is
    // ignored.
    EXPECT_EQ(card().sideState, StatusSideState::none);
    // The answer to a sniff that is no longer pending confirms nothing.
    EXPECT_TRUE(apply(StatusInput::flareConfirmed()).empty());
    EXPECT_EQ(card().status, AgentActivity::needsInput);
}

TEST_F(StatusStories, thePaneWitnessPinsAsksAndPromotesOnlyAfterItsDebounces) {
    startTurn();
    reduce("Stop", at({{"last_assistant_message", "Want me to push?"}}));
    apply(StatusInput::flareConsumed());
    ASSERT_EQ(card().status, AgentActivity::idle);

    // The agent went on without hooks: the pane shows it blocked on the user.
    advance(6);
    EXPECT_TRUE(witness(Pane::blocked).empty());
    // The pane must read blocked for the 2 seconds of witnessBlockedDebounce. At 1.9 the tick does
    // nothing, and the next 0.1 reaches the limit and opens the ask.
    advance(1.9);
    EXPECT_TRUE(tick().empty());
    EXPECT_TRUE(card().openPrompts.empty());
    advance(0.1);
    EXPECT_TRUE(tick().empty());
    EXPECT_EQ(promptIds(), (std::vector<std::string>{"witness:s1"}));
    EXPECT_EQ(card().status, AgentActivity::needsInput);
    // The ask has an id made from the session key, and a further tick while the pane stays blocked
    // does not add a second one.
    tick();
    EXPECT_EQ(promptIds(), (std::vector<std::string>{"witness:s1"}));

    // A working pane releases the witness's ask; the card runs on.
    advance(3);
    EXPECT_TRUE(witness(Pane::working).empty());
    EXPECT_TRUE(card().openPrompts.empty());
    EXPECT_EQ(card().status, AgentActivity::working);
    // Coming out of an ask, the run does not count as standing on the witness alone. That is why
    // the idle pane below leads to a sniff and not straight to rest.
    EXPECT_FALSE(card().witnessOnlyRunning);

    // Once the pane has read idle long enough, the card is settled through a transcript sniff.
    witness(Pane::idle);
    // The idle reading has to last the 10 seconds of witnessIdleDebounce: 9 is too early, 10 asks
    // for the sniff.
    advance(9);
    EXPECT_TRUE(tick().empty());
    advance(1);
    EXPECT_EQ(tick(), (Lines{"sniffTranscriptTail s1"}));
    EXPECT_EQ(card().pendingFlareEvidence, FlareEvidence::inferred);
    apply(StatusInput::flareConfirmed());
    EXPECT_EQ(card().status, AgentActivity::finishedFlare);
    EXPECT_EQ(card().flareEvidence, FlareEvidence::inferred);
    apply(StatusInput::flareConsumed());

    // A run that stands on the witness's word alone rests without a sniff when the pane goes idle.
    advance(60);
    // The card has rested for about a minute, well under the 3600-second deep-rest gate, so a
    // single working sample restarts it at once.
    EXPECT_TRUE(witness(Pane::working).empty());
    EXPECT_EQ(card().status, AgentActivity::working);
    EXPECT_TRUE(card().witnessOnlyRunning);
    witness(Pane::idle);
    advance(10);
    EXPECT_TRUE(tick().empty());
    EXPECT_EQ(card().status, AgentActivity::idle);

    // The agent's own idle notice, backed by a marker, stands in for an unusable pane.
    reduce("UserPromptSubmit", at({{"prompt", "one more"}}));
    apply(StatusInput::witnessUnusable());
    // Both flags are set: the sample stands in for the pane and has a marker behind it. It goes
    // through the same 10-second debounce, but the pending evidence becomes marker instead of
    // inferred.
    witness(Pane::idle, true, true);
    advance(10);
    EXPECT_EQ(tick(), (Lines{"sniffTranscriptTail s1"}));
    EXPECT_EQ(card().pendingFlareEvidence, FlareEvidence::marker);
    apply(StatusInput::flareConfirmed());
    EXPECT_EQ(card().status, AgentActivity::finishedFlare);
    EXPECT_EQ(card().flareEvidence, FlareEvidence::marker);
}

TEST_F(StatusStories, aSustainedWorkingPanePromotesALongRestingCardOnTheTick) {
    startTurn();
    reduce("Stop", local);
    apply(StatusInput::flareConsumed());
    // Rested beyond the deep-rest gate: one working sample is not enough.
    advance(3601);
    witness(Pane::working);
    EXPECT_EQ(card().status, AgentActivity::idle);
    // Past the gate a working reading must last the 10 seconds of witnessWorkingDebounce, and it
    // is the tick that promotes the card: 9.9 is too early, 9.9 plus 0.1 is enough.
    advance(9.9);
    tick();
    EXPECT_EQ(card().status, AgentActivity::idle);
    advance(0.1);
    EXPECT_TRUE(tick().empty());
    EXPECT_EQ(card().status, AgentActivity::working);
    EXPECT_TRUE(card().witnessOnlyRunning);

    // Within the post-stop window the pane cannot restart the card.
    reduce("Stop", local);
    apply(StatusInput::flareConsumed());
    // Four seconds lies inside the 5-second postStopWorkingSuppression. The rest is far too short
    // for the deep-rest gate, so only the suppression keeps this working sample from restarting
    // the card.
    advance(4);
    // The idle sample comes first so that the working one is a fresh change of reading, not the
    // continuation of the earlier run.
    witness(Pane::idle);
    witness(Pane::working);
    EXPECT_EQ(card().status, AgentActivity::idle);
}

TEST_F(StatusStories, aParentFinishesOnlyAfterItsSubagentsAndAClineTaskIgnoresEventsAfterItsRound) {
    startTurn();
    EXPECT_EQ(reduce("SubagentStart", at({{"agent_id", "a1"}, {"agent_type", "Explore"}})),
              (Lines{"setActiveSession s1"}));
    EXPECT_EQ(card().currentTool, "Agent");
    EXPECT_EQ(card().toolDescription, "Explore");
    // Tool events that carry an agent_id belong to the subagent and return no effects, so they
    // neither play a sound nor make the session active.
    EXPECT_TRUE(reduce("PreToolUse", at({{"agent_id", "a1"}, {"tool_name", "Grep"}})).empty());
    EXPECT_TRUE(reduce("PostToolUse", at({{"agent_id", "a1"}})).empty());
    // The PostToolUse names only the agent. The subagent's type is still recorded with the history
    // entry.
    EXPECT_EQ(card().toolHistory.back().agentType, "Explore");

    // The parent's own stop while its subagent works: no completion, the card keeps working.
    EXPECT_EQ(reduce("Stop", local), (Lines{"tryMonitorSession s1", "playSound Stop"}));
    EXPECT_EQ(card().status, AgentActivity::working);
    EXPECT_EQ(card().currentTool, "Agent");

    EXPECT_TRUE(reduce("SubagentStop", at({{"agent_id", "a1"}})).empty());
    EXPECT_TRUE(card().subagents.empty());
    // The parent showed Agent only on behalf of its subagent, so the last one leaving clears it.
    // The next Stop can then finish the turn.
    EXPECT_EQ(card().currentTool, std::nullopt);
    EXPECT_EQ(reduce("Stop", at({{"last_assistant_message", "Found it."}})),
              (Lines{"enqueueCompletion s1", "tryMonitorSession s1", "playSound Stop"}));
    EXPECT_EQ(card().status, AgentActivity::finishedFlare);

    // A Cline task round.
    const JSON cline = {{"session_id", "c1"}, {"_source", "cline"}, {"cwd", "/work/cline"}};
    auto clineWith = [&](JSON extra) {
        // Works on a copy, so the fields added for one event do not leak into the next.
        JSON fields = cline;
        fields.update(extra);
        return fields;
    };
    reduce("TaskStart", cline);
    reduce("TaskResume", clineWith({{"prompt", "add a button"}}));
    EXPECT_EQ(card("c1").status, AgentActivity::working);
    EXPECT_EQ(reduce("TaskComplete", clineWith({{"text", "Button added"}})),
              (Lines{"enqueueCompletion c1", "tryMonitorSession c1", "playSound TaskRoundComplete"}));
    EXPECT_TRUE(card("c1").taskRoundEnded);
    EXPECT_EQ(card("c1").status, AgentActivity::finishedFlare);
    // The ended round swallows late tool events: no effects, and the flare stands. TaskResume
    // opens a new round and clears the mark.
    EXPECT_TRUE(reduce("PreToolUse", clineWith({{"tool_name", "write_to_file"}})).empty());
    EXPECT_EQ(card("c1").status, AgentActivity::finishedFlare);
    EXPECT_EQ(reduce("TaskResume", clineWith({{"prompt", "now a second one"}})),
              (Lines{"tryMonitorSession c1", "playSound UserPromptSubmit", "setActiveSession c1"}));
    EXPECT_FALSE(card("c1").taskRoundEnded);
    EXPECT_EQ(card("c1").status, AgentActivity::working);
}

TEST_F(StatusStories, aRemindedCardCannotBeArchivedUntilTheUserComesBack) {
    startTurn();
    reduce("Stop", local);
    const TimePoint due = addingSeconds(now, 3600);
    apply(StatusInput::reminderSet(due));
    EXPECT_EQ(card().reminderDueAt, due);

    // The reminder is set but has not rung yet, so archiving still works at this point.
    apply(StatusInput::sessionArchived());
    EXPECT_TRUE(card().archived);
    EXPECT_FALSE(card().archivedByTidy);
    apply(StatusInput::sessionUnarchived());
    EXPECT_FALSE(card().archived);

    now = due;
    apply(StatusInput::reminderFired(now));
    EXPECT_EQ(card().reminderFiredAt, due);
    // The second ring comes five seconds later, but the card keeps the time of the first.
    apply(StatusInput::reminderFired(addingSeconds(now, 5)));
    EXPECT_EQ(card().reminderFiredAt, due);
    apply(StatusInput::sessionArchived());
    // Neither the user's archive nor the tidy one takes hold while the rung reminder waits for the
    // user.
    apply(StatusInput::sessionAutoArchived());
    EXPECT_FALSE(card().archived);

    // The user's next prompt clears the rung reminder; a tidy archive then ends with new work.
    advance(60);
    reduce("UserPromptSubmit", at({{"prompt", "follow up"}}));
    EXPECT_EQ(card().reminderDueAt, std::nullopt);
    EXPECT_EQ(card().reminderFiredAt, std::nullopt);
    reduce("Stop", local);
    apply(StatusInput::flareConsumed());
    apply(StatusInput::sessionAutoArchived());
    EXPECT_TRUE(card().archivedByTidy);
    // A tool event counts as new work even without a prompt, and that is enough to end a tidy
    // archive.
    reduce("PreToolUse", at({{"tool_name", "Read"}}));
    EXPECT_FALSE(card().archived);
    EXPECT_EQ(card().archivedAt, std::nullopt);

    // A user's archive survives the agent's restart of the session.
    reduce("Stop", local);
    apply(StatusInput::flareConsumed());
    apply(StatusInput::sessionArchived());
    const TimePoint archivedAt = now;
    advance(5);
    // The restart comes five seconds later, so a rewritten archivedAt would show up in the
    // comparison.
    reduce("SessionStart", local);
    EXPECT_TRUE(card().archived);
    EXPECT_EQ(card().archivedAt, archivedAt);
}
