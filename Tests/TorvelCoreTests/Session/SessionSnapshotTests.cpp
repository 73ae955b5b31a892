/*
 * Checks the session snapshot as a plain value: how it is born, how its bounded lists grow, and
 * what its query methods derive from the fields. Each test builds its own snapshot with a clock
 * passed in, sets the fields it needs directly and then calls the method under test, so nothing
 * depends on real time or on another test. Tables of cases put the edges side by side, such as an
 * age exactly at its limit or an empty string next to a missing one. The methods that add messages
 * and tools are called repeatedly, because their bounds only show once a list is full.
 */
#include "TorvelCore/Session/SessionSnapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace torvel;

namespace {

const TimePoint base = timePointFromSecondsSince1970(1'700'000'000);

// A clock that moves one second forward on every reading and counts its readings.
struct TickingClock {
    int readings = 0;
    // The lambda holds the address of this object, so a TickingClock must stay where it was made.
    // A copy would go on counting in the original.
    TorvelClock clock{[this] { return addingSeconds(base, readings++); }};
};

// For tests where the time does not matter: each reading gives base, so no field differs because
// of when it was read.
const TorvelClock fixedClock([] { return base; });

// Reduces messages to their text, because each one has an id of its own and could never equal a
// separately built expectation.
std::vector<std::string> texts(const std::vector<ChatMessage>& messages) {
    std::vector<std::string> result;
    for (const ChatMessage& message : messages) result.push_back(message.text);
    return result;
}

std::vector<std::string> tools(const std::vector<ToolHistoryEntry>& history) {
    std::vector<std::string> result;
    for (const ToolHistoryEntry& entry : history) result.push_back(entry.tool);
    return result;
}

// Both ends are included, so numbered(2, 10) gives the nine texts m2 to m10, and a range whose end
// lies below its start gives an empty list.
std::vector<std::string> numbered(int from, int to) {
    std::vector<std::string> result;
    for (int i = from; i <= to; ++i) result.push_back("m" + std::to_string(i));
    return result;
}

} // namespace

// A start time that is handed in replaces the first reading instead of being added to it, so a
// restored snapshot reads the clock twice and its bucket time gets the first value.
TEST(SessionSnapshot, takesItsThreeTimesFromSeparateReadingsInOrder) {
    TickingClock ticking;
    const SessionSnapshot fresh(std::nullopt, ticking.clock);
    EXPECT_EQ(ticking.readings, 3);
    EXPECT_EQ(fresh.startTime, base);
    EXPECT_EQ(fresh.enteredBucketAt, addingSeconds(base, 1));
    EXPECT_EQ(fresh.lastActivity, addingSeconds(base, 2));

    TickingClock restoring;
    const TimePoint earlier = addingSeconds(base, -86400);
    const SessionSnapshot restored(earlier, restoring.clock);
    EXPECT_EQ(restoring.readings, 2);
    EXPECT_EQ(restored.startTime, earlier);
    EXPECT_EQ(restored.enteredBucketAt, base);
    EXPECT_EQ(restored.lastActivity, addingSeconds(base, 1));

    SessionSnapshot restamped = restored;
    TickingClock engine;
    // Starts the count far away from the earlier values, so the times 100, 101 and 102 can only
    // come from this clock. They also show that stampBirth replaces a start time that had been
    // handed in.
    engine.readings = 100;
    restamped.stampBirth(engine.clock);
    EXPECT_EQ(restamped.startTime, addingSeconds(base, 100));
    EXPECT_EQ(restamped.enteredBucketAt, addingSeconds(base, 101));
    EXPECT_EQ(restamped.lastActivity, addingSeconds(base, 102));
    EXPECT_EQ(restored.startTime, earlier);  // the copy is a value of its own
}

TEST(SessionSnapshot, startsWithItsCreationValues) {
    const SessionSnapshot s(std::nullopt, fixedClock);
    EXPECT_EQ(s.status, AgentActivity::idle);
    EXPECT_EQ(s.sideState, StatusSideState::none);
    EXPECT_EQ(s.claudeAgentListActivity, ClaudeAgentList::Activity::unknown);
    // One of the few flags that does not start as false: a turn counts as a person's until
    // something says otherwise.
    EXPECT_TRUE(s.turnStartedByHuman);
    EXPECT_EQ(s.source, "claude");
    // Three-state flags start undecided, not false.
    EXPECT_EQ(s.codexDaemonHosted, std::nullopt);
    EXPECT_EQ(s.isYoloMode, std::nullopt);
    EXPECT_TRUE(s.openPrompts.empty());
    EXPECT_TRUE(s.recentMessages.empty());
    EXPECT_TRUE(s.toolHistory.empty());
    EXPECT_EQ(s.totalToolCallCount, 0);
    EXPECT_EQ(s.elicitationsOutstanding, 0);
    EXPECT_FALSE(s.childTaskRunning());
    // Each optional is tested for holding a value, so this says that nothing has been recorded
    // yet, not that the recorded values are false or zero.
    EXPECT_FALSE(s.failure || s.limitStall || s.serverWait || s.lastTailError || s.flareEvidence ||
                 s.pendingFlareEvidence || s.subagentProgress || s.doneActivityFrontier || s.cliPid ||
                 s.sessionTitleSource || s.manualRestPhase || s.gitFacts || s.accountFirst);
    EXPECT_FALSE(s.archived || s.parked || s.manuallyDone || s.declaredDone || s.exitSealed || s.isTombstone ||
                 s.claudeAgentListOnly || s.interrupted || s.failureAcknowledged);
    EXPECT_EQ(SessionSnapshot::recentMessageWindow, 10);
    // The tail window starts at 256 KiB and its cap is 2 MiB, eight times as much.
    EXPECT_EQ(SessionSnapshot::recentTailWindowBytes, 262144u);
    EXPECT_EQ(SessionSnapshot::recentTailWindowCap, 2097152u);
}

// The children belong to one episode. Storing true again while it runs keeps them, and storing
// false clears them whatever the flag was before, so a later episode cannot begin with old
// children.
TEST(SessionSnapshot, storingFalseInChildTaskRunningEndsTheEpisode) {
    SessionSnapshot s(std::nullopt, fixedClock);
    s.setChildTaskRunning(true);
    s.childTaskEpisodeChildren = {"child-1", "child-2"};
    s.setChildTaskRunning(true);
    EXPECT_TRUE(s.childTaskRunning());
    EXPECT_EQ(s.childTaskEpisodeChildren.size(), 2u);

    s.setChildTaskRunning(false);
    EXPECT_FALSE(s.childTaskRunning());
    EXPECT_TRUE(s.childTaskEpisodeChildren.empty());

    // Also when it was false already.
    s.childTaskEpisodeChildren = {"child-3"};
    s.setChildTaskRunning(false);
    EXPECT_TRUE(s.childTaskEpisodeChildren.empty());
}

// Both ways of adding share one rule: put the message in, then drop from the front until the bound
// is met. Position decides what goes, not age, so a message inserted at the front can be the very
// one that is dropped.
TEST(SessionSnapshot, recentMessagesKeepTheNewestWithinTheirBound) {
    struct Case {
        std::string name;
        int existing;
        std::optional<std::size_t> insertAt;  // nothing appends
        std::int64_t maxCount;
        std::vector<std::string> expected;
    };
    // Ten messages and a new one make eleven, so m1 goes and m2 to m10 stay ahead of "new".
    std::vector<std::string> appended = numbered(2, 10);
    appended.push_back("new");
    // Index 9 lies just before m10. The insert makes eleven entries, m1 is dropped, and "new" ends
    // up second to last.
    std::vector<std::string> insertedBeforeLast = numbered(2, 9);
    insertedBeforeLast.push_back("new");
    insertedBeforeLast.push_back("m10");
    std::vector<std::string> shortInsert{"m1", "new", "m2", "m3"};
    // In the front case "new" lands at index 0 of eleven and is dropped at once, which leaves m1
    // to m10. An index past the end, 7 in a list of two, is treated as the end.
    const std::vector<Case> cases{
        {"append to a full list drops the oldest", 10, std::nullopt, 10, appended},
        {"append under the bound keeps all", 2, std::nullopt, 10, {"m1", "m2", "new"}},
        {"a bound of zero leaves nothing", 3, std::nullopt, 0, {}},
        {"insert at the front of a full list leaves it as it was", 10, 0, 10, numbered(1, 10)},
        {"insert before the last of a full list", 10, 9, 10, insertedBeforeLast},
        {"insert inside a short list", 3, 1, 10, shortInsert},
        {"insert past the end appends", 2, 7, 10, {"m1", "m2", "new"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionSnapshot s(std::nullopt, fixedClock);
        // These are marked as not from the user while the new one is, but only the texts are
        // compared.
        for (const std::string& text : numbered(1, c.existing)) s.recentMessages.emplace_back(false, text);
        if (c.insertAt) {
            s.insertRecentMessage(ChatMessage(true, "new"), *c.insertAt, c.maxCount);
        } else {
            s.addRecentMessage(ChatMessage(true, "new"), c.maxCount);
        }
        EXPECT_EQ(texts(s.recentMessages), c.expected);
    }
}

// The counter and the history part ways once the list is full: the counter goes on to 21 while the
// list stays at 20 entries.
TEST(SessionSnapshot, recordToolCountsEveryCallAndDropsOneOldEntryWhenFull) {
    TickingClock ticking;
    SessionSnapshot s(std::nullopt, ticking.clock);
    for (int i = 1; i <= 20; ++i) s.recordTool("t" + std::to_string(i), std::nullopt, true, std::nullopt, 20, ticking.clock);
    ASSERT_EQ(s.toolHistory.size(), 20u);
    ASSERT_EQ(s.totalToolCallCount, 20);

    // The count so far is also the offset that the next reading will return, so it predicts the
    // timestamp of the coming entry without knowing how often the clock was read before.
    const int before = ticking.readings;
    s.recordTool("Bash", "npm test", false, "Explore", 20, ticking.clock);
    EXPECT_EQ(s.totalToolCallCount, 21);
    ASSERT_EQ(s.toolHistory.size(), 20u);
    EXPECT_EQ(s.toolHistory.front().tool, "t2");
    const ToolHistoryEntry& last = s.toolHistory.back();
    EXPECT_EQ(last.tool, "Bash");
    EXPECT_EQ(last.description, "npm test");
    EXPECT_FALSE(last.success);
    EXPECT_EQ(last.agentType, "Explore");
    EXPECT_EQ(last.timestamp, addingSeconds(base, before));
    // The new entry must have an id that differs from its neighbour's.
    EXPECT_NE(last.id, s.toolHistory[s.toolHistory.size() - 2].id);

    // Exactly one entry leaves per call, also when the history is already over a smaller bound.
    s.recordTool("Read", std::nullopt, true, std::nullopt, 5, ticking.clock);
    EXPECT_EQ(s.toolHistory.size(), 20u);
    // With a bound of 5 and 20 entries, one is added and one removed, which leaves 20. The list is
    // not cut down to the smaller bound in one go.
    EXPECT_EQ(tools(s.toolHistory).back(), "Read");
}

// Two questions are asked of the same task: whether it is background work at all, and whether it
// is still young. A monitor fails both, however fresh it is.
TEST(SessionSnapshot, backgroundWorkCountsOnlyNonMonitorsAndYoungOnesByStrictAge) {
    const double restAfter = 3600;
    const TimePoint now = addingSeconds(base, 10000);
    struct Case {
        std::string name;
        double age;
        bool isMonitor;
        bool holds;
        bool young;
    };
    // The age must be strictly below the span: at 3600 seconds a task still holds work but is no
    // longer young, and at 3599.999 it is.
    const std::vector<Case> cases{
        {"exactly the rest span old", restAfter, false, true, false},
        {"a moment younger", restAfter - 0.001, false, true, true},
        {"fresh", 1, false, true, true},
        {"a fresh monitor", 1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionSnapshot s(std::nullopt, fixedClock);
        // The task's start is worked out backwards from now, so the age in the table is exactly
        // the age the method sees.
        s.backgroundTasks.emplace_back("toolu", "task", addingSeconds(now, -c.age), false, false, c.isMonitor);
        EXPECT_EQ(s.holdsBackgroundWork(), c.holds);
        EXPECT_EQ(s.holdsYoungBackgroundWork(now, restAfter), c.young);
    }
    const SessionSnapshot empty(std::nullopt, fixedClock);
    EXPECT_FALSE(empty.holdsBackgroundWork());
    EXPECT_FALSE(empty.holdsYoungBackgroundWork(now, restAfter));
}

// Gives the session one subagent for each status there is, so the count equals the number of
// statuses that are treated as active. A new status that counts as active would change the 3.
TEST(SessionSnapshot, countsActiveSubagentsByTheirStatus) {
    SessionSnapshot s(std::nullopt, fixedClock);
    int n = 0;
    for (AgentActivity status : allAgentActivities) {
        // The running number keeps the ids apart. A repeated key would be ignored by emplace, and
        // its status would go uncounted.
        SubagentState state("a" + std::to_string(n), "Explore", fixedClock);
        state.status = status;
        s.subagents.emplace(state.agentId, state);
        ++n;
    }
    EXPECT_EQ(s.activeSubagentCount(), 3);
}

// A reminder that is due and one that has rung are two separate facts in two fields. Setting the
// due time alone does not put the card on the plate; the fired time does, even after the due time
// is gone.
TEST(SessionSnapshot, remindersAndThePlateFollowTheirOwnFields) {
    SessionSnapshot s(std::nullopt, fixedClock);
    EXPECT_FALSE(s.reminderIsSet() || s.reminderHasRung() || s.standsOnPlate());
    s.reminderDueAt = base;
    EXPECT_TRUE(s.reminderIsSet());
    EXPECT_FALSE(s.reminderHasRung() || s.standsOnPlate());
    s.reminderFiredAt = base;
    s.reminderDueAt.reset();
    EXPECT_TRUE(s.reminderHasRung());
    EXPECT_TRUE(s.standsOnPlate());
    EXPECT_FALSE(s.reminderIsSet());

    // Uses a new snapshot so that no reminder field is set and needsInput alone has to put the
    // card on the plate.
    SessionSnapshot asking(std::nullopt, fixedClock);
    asking.status = AgentActivity::needsInput;
    EXPECT_TRUE(asking.standsOnPlate());
}

// Being remote takes more than having a host id: an id that is empty or made of spaces, line
// breaks and tabs counts as local.
TEST(SessionSnapshot, isRemoteOnlyForANonBlankHostId) {
    for (const auto& [hostId, remote] : std::vector<std::pair<std::optional<std::string>, bool>>{
             {std::nullopt, false}, {"", false}, {" \n\t", false}, {"host-1", true}}) {
        SessionSnapshot s(std::nullopt, fixedClock);
        s.remoteHostId = hostId;
        EXPECT_EQ(s.isRemote(), remote) << hostId.value_or("<none>");
    }
}

TEST(SessionSnapshot, agentListOnlyCardsDrawNoStateWordWhileWaitingOrUnknown) {
    using Activity = ClaudeAgentList::Activity;
    // Both conditions are needed. The last row has the waiting activity on a card that is not
    // list-only, and there the state word stays.
    for (const auto& [only, activity, suppresses] : std::vector<std::tuple<bool, Activity, bool>>{
             {true, Activity::waiting, true},  {true, Activity::unknown, true}, {true, Activity::working, false},
             {true, Activity::idle, false},    {false, Activity::waiting, false}}) {
        SessionSnapshot s(std::nullopt, fixedClock);
        s.claudeAgentListOnly = only;
        s.claudeAgentListActivity = activity;
        EXPECT_EQ(s.claudeAgentListSuppressesStateWord(), suppresses) << only << " " << rawValue(activity);
    }
}

// Each change is the only thing done to a new snapshot, so every row shows whether that one field
// is enough to keep the card. The table needs two answers because a list-only card has fewer
// reasons to stay.
TEST(SessionSnapshot, retainsACardMissingFromTheAgentListOnlyForARealHold) {
    struct Case {
        std::string name;
        std::function<void(SessionSnapshot&)> change;
        bool retainedWhenListOnly;
        bool retainedOtherwise;
    };
    // The dismiss latch and the needsInput status hold an ordinary card but not a list-only one. A
    // failure holds either kind until it is acknowledged, and working on its own holds neither.
    const std::vector<Case> cases{
        {"nothing", [](SessionSnapshot&) {}, false, false},
        {"archived", [](SessionSnapshot& s) { s.archived = true; }, true, true},
        {"parked", [](SessionSnapshot& s) { s.parked = true; }, true, true},
        {"manually done", [](SessionSnapshot& s) { s.manuallyDone = true; }, true, true},
        {"unseen failure", [](SessionSnapshot& s) { s.failure = FailureInfo{"boom", std::nullopt, base}; }, true, true},
        {"seen failure",
         [](SessionSnapshot& s) {
             s.failure = FailureInfo{"boom", std::nullopt, base};
             s.failureAcknowledged = true;
         },
         false, false},
        {"open ask",
         [](SessionSnapshot& s) {
             s.openPrompts.push_back(OpenPrompt{"p", PromptKind::question, PromptOrigin::socket, base});
         },
         true, true},
        {"reminder set", [](SessionSnapshot& s) { s.reminderDueAt = base; }, true, true},
        {"dismiss latch", [](SessionSnapshot& s) { s.needsYouDismissLatch = true; }, false, true},
        {"needs input", [](SessionSnapshot& s) { s.status = AgentActivity::needsInput; }, false, true},
        {"working", [](SessionSnapshot& s) { s.status = AgentActivity::working; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionSnapshot s(std::nullopt, fixedClock);
        c.change(s);
        // The ordinary answer is read first, while claudeAgentListOnly still has its starting
        // value of false. The flag is then set on the same snapshot for the second answer.
        EXPECT_EQ(s.retainsMissingClaudeAgentListSession(), c.retainedOtherwise);
        s.claudeAgentListOnly = true;
        EXPECT_EQ(s.retainsMissingClaudeAgentListSession(), c.retainedWhenListOnly);
    }
}

// Either sign is enough. An agent id counts as soon as it is present, even when empty, and then
// the prompt does not matter. Without one, the prompt must begin with one of the known tags.
TEST(SessionSnapshot, machineWokenTurnsComeFromSubagentsAndTaskNotifications) {
    using Text = std::optional<std::string_view>;
    struct Case {
        Text prompt;
        Text agentId;
        bool woken;
    };
    // White space before the tag is skipped, but other text before it is not, so a prompt that
    // merely mentions the tag stays a person's. The match is case-sensitive, and the tag need not
    // be closed.
    const std::vector<Case> cases{
        {std::nullopt, "agent-1", true},
        {"fix the bug", "", true},
        {std::nullopt, std::nullopt, false},
        {" \n\t<task-notification><task-id>b1</task-id>", std::nullopt, true},
        {"<task-notification>", std::nullopt, true},
        {"see <task-notification> below", std::nullopt, false},
        {"<wake>check the build</wake>", std::nullopt, true},
        {"<Task-Notification>", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SessionSnapshot::isMachineWokenTurn(c.prompt, c.agentId), c.woken)
            << std::string(c.prompt.value_or("<none>"));
    }
}

// With one prompt of each kind the permission is shown in both orders, so the choice depends on
// the kind and not on which prompt came first. With no prompts there is no kind to show.
TEST(SessionSnapshot, showsPermissionOverQuestionWhateverTheOrder) {
    const auto prompt = [](std::string id, PromptKind kind) {
        return OpenPrompt{std::move(id), kind, PromptOrigin::socket, base};
    };
    struct Case {
        std::vector<OpenPrompt> prompts;
        std::optional<PromptKind> shown;
    };
    const std::vector<Case> cases{
        {{}, std::nullopt},
        {{prompt("q1", PromptKind::question), prompt("q2", PromptKind::question)}, PromptKind::question},
        {{prompt("q1", PromptKind::question), prompt("p1", PromptKind::permission)}, PromptKind::permission},
        {{prompt("p1", PromptKind::permission), prompt("q1", PromptKind::question)}, PromptKind::permission},
    };
    for (const Case& c : cases) {
        SessionSnapshot s(std::nullopt, fixedClock);
        s.openPrompts = c.prompts;
        EXPECT_EQ(s.displayedPromptKind(), c.shown) << c.prompts.size();
    }
}

TEST(SessionSnapshot, titleSourcesReadOnlyTheirExactRawText) {
    // A new title source changes this count, so whoever adds one is led here to extend the checks.
    ASSERT_EQ(allSessionTitleSources.size(), 4u);
    for (SessionTitleSource source : allSessionTitleSources) {
        // Writing a source out and reading it back must give the same one for each value in the
        // list.
        EXPECT_EQ(fromRaw<SessionTitleSource>(rawValue(source)), source);
    }
    // The loop above would still pass if a text changed, since both directions would change
    // together. Writing two texts out here catches that.
    EXPECT_EQ(rawValue(SessionTitleSource::codexAppServerThreadName), "codexAppServerThreadName");
    EXPECT_EQ(rawValue(SessionTitleSource::claudeAiTitle), "claudeAiTitle");
    // Near misses are refused rather than repaired: a different case, underscores, a leading space
    // and a shortened name each give no source.
    for (const std::string raw : {"claudeaititle", "claude_ai_title", " claudeAiTitle", "codexThread"}) {
        EXPECT_EQ(fromRaw<SessionTitleSource>(raw), std::nullopt) << raw;
    }
}
