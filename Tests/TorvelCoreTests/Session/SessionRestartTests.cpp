/*
 * Sends SessionStart events through the reducer and checks both outcomes of a restart: the effect
 * lines that reduce returns and the card that card() finds afterwards. Tests that need an earlier
 * session get a card from mint(), write its fields through the returned reference and only then
 * send the event, so the old state must be complete before reduce runs. Effect lists are mostly
 * compared whole and in order, so an extra, missing or moved effect fails. Time comes from the
 * fixture's now, which advance() moves, and this separates times that were carried over from times
 * stamped anew.
 */
#include "TorvelCoreTests/Session/HookReducerFixture.h"

#include <algorithm>

using namespace torvel;
using namespace torvel::testing;

namespace {

class SessionRestart : public ReducerTest {};

} // namespace

// The stop request comes first and is sent even though no card exists under the key yet. With a
// folder in the payload the new process is asked for twice, and the sound comes last.
TEST_F(SessionRestart, aNewSessionOnAnUnknownKeyStopsTheOldWatchAndLooksForTheNewProcessTwice) {
    // The restart's own watch request and the tail's are both kept; nobody deduplicates them.
    EXPECT_EQ(reduce("SessionStart", {{"cwd", "/work/app"}}),
              (Lines{"stopMonitor s1", "tryMonitorSession s1", "tryMonitorSession s1", "playSound SessionStart"}));
    EXPECT_EQ(card().status, AgentActivity::idle);
    EXPECT_EQ(card().cwd, "/work/app");
    EXPECT_FALSE(card().parked);
    EXPECT_EQ(card().startTime, now);

    // Without a folder only the restart asks.
    sessions.clear();
    // Clearing the sessions makes the key unknown again, so this second start differs from the
    // first only in the missing cwd, which costs one of the two watch requests.
    EXPECT_EQ(reduce("SessionStart"), (Lines{"stopMonitor s1", "tryMonitorSession s1", "playSound SessionStart"}));
}

// Sets a value in every field under test, so a field that is empty afterwards was really dropped
// and one that still has its value was really carried over.
TEST_F(SessionRestart, keepsTheUsersMarksAndLongLivedRecordsAndDropsTheRest) {
    SessionSnapshot& old = mint();
    const TimePoint due = addingSeconds(now, 600);
    const TimePoint rang = addingSeconds(now, 700);
    old.parked = true;
    old.reminderDueAt = due;
    old.reminderFiredAt = rang;
    old.archived = true;
    old.archivedAt = now;
    old.archivedByTidy = true;
    old.manuallyDone = true;
    old.sealVetoed = true;
    old.model = "opus";
    old.claudeStore = "/cfg";
    old.claudeAgentListName = "fixer";
    old.claudeAgentListIdentity = ClaudeAgentList::Identity{"default", "claude-42", std::nullopt, std::nullopt, std::nullopt};
    // This id must not survive: the fresh card takes the one inside the agent-list identity, so
    // "stale" becomes "claude-42".
    old.providerSessionId = "stale";
    old.accountSignedOut = true;
    old.dismissedChildTaskWaits = {"child-1"};
    old.lastStirAt = now;
    old.codexOriginator = "cli";
    // Dropped with the old session:
    old.userDisplayName = "My card";
    old.sessionTitle = "Old title";
    old.transcriptPath = "/t/old.jsonl";
    old.currentTool = "Bash";
    old.totalToolCallCount = 9;
    old.failure = FailureInfo{"overloaded", std::nullopt, now};
    old.ttyPath = "/dev/pts/3";
    old.lastUserPrompt = "old prompt";

    // Without this step the old and the new times would be equal, and the checks on archivedAt and
    // startTime could not tell a carried time from a fresh one.
    advance(60);
    // An empty model counts as none given, so the old card's "opus" stays.
    reduce("SessionStart", {{"model", ""}});
    const SessionSnapshot& fresh = card();
    EXPECT_TRUE(fresh.parked);
    EXPECT_EQ(fresh.reminderDueAt, due);
    EXPECT_EQ(fresh.reminderFiredAt, rang);
    EXPECT_TRUE(fresh.archived);
    // The card was archived before the clock moved, so the expected time is the fixture's start
    // and not now, which is 60 seconds later.
    EXPECT_EQ(fresh.archivedAt, reducerEpoch);
    EXPECT_TRUE(fresh.archivedByTidy);
    EXPECT_TRUE(fresh.manuallyDone);
    EXPECT_TRUE(fresh.sealVetoed);
    EXPECT_EQ(fresh.model, "opus");
    EXPECT_EQ(fresh.claudeStore, "/cfg");
    EXPECT_EQ(fresh.claudeAgentListName, "fixer");
    EXPECT_EQ(fresh.claudeAgentListIdentity, old.claudeAgentListIdentity);
    EXPECT_EQ(fresh.providerSessionId, "claude-42");
    EXPECT_TRUE(fresh.accountSignedOut);
    EXPECT_EQ(fresh.dismissedChildTaskWaits, (std::set<std::string>{"child-1"}));
    EXPECT_EQ(fresh.lastStirAt, reducerEpoch);
    EXPECT_EQ(fresh.codexOriginator, "cli");

    EXPECT_EQ(fresh.userDisplayName, std::nullopt);
    EXPECT_EQ(fresh.sessionTitle, std::nullopt);
    EXPECT_EQ(fresh.transcriptPath, std::nullopt);
    EXPECT_EQ(fresh.currentTool, std::nullopt);
    EXPECT_EQ(fresh.totalToolCallCount, 0);
    EXPECT_EQ(fresh.failure, std::nullopt);
    EXPECT_EQ(fresh.ttyPath, std::nullopt);
    EXPECT_EQ(fresh.lastUserPrompt, std::nullopt);
    // Both birth times are new: the restarted session does not inherit the age of the old one, nor
    // the moment it entered its bucket.
    EXPECT_EQ(fresh.startTime, now);
    EXPECT_EQ(fresh.enteredBucketAt, now);
}

// Dependent fields are carried only together with the field that gives them meaning: a fired time
// needs a due time, and the archive's time and tidy mark need archived to be true. The previous
// test shows the same fields surviving when those conditions hold.
TEST_F(SessionRestart, dropsLeftoversOfClearedRemindersAndOfAnArchiveThatEnded) {
    SessionSnapshot& old = mint();
    old.reminderFiredAt = now;  // rung, but no due time any more
    old.archived = false;
    old.archivedAt = now;
    old.archivedByTidy = true;
    reduce("SessionStart");
    EXPECT_EQ(card().reminderFiredAt, std::nullopt);
    EXPECT_FALSE(card().archived);
    EXPECT_EQ(card().archivedAt, std::nullopt);
    EXPECT_FALSE(card().archivedByTidy);
}

TEST_F(SessionRestart, readsThePayloadAgainIntoTheFreshCard) {
    // Several values compete here on purpose. The first workspace root "/b" wins over cwd "/a",
    // and the source is lowercased, while the title keeps its surrounding spaces. An empty string
    // is not treated alike everywhere: permission_mode and _claude_config_dir are stored as empty,
    // but an empty _term_app gives way to TERM_PROGRAM.
    reduce("SessionStart", {{"cwd", "/a"},
                            {"workspace_roots", {"/b", "/c"}},
                            {"permission_mode", ""},
                            {"_term_app", ""},
                            {"_term_bundle", "com.example.term"},
                            {"_tty", "/dev/pts/9"},
                            {"_tmux_pane", "%3"},
                            {"_claude_config_dir", ""},
                            {"_source", "Cursor"},
                            {"_ppid", 321},
                            {"_env", {{"KITTY_WINDOW_ID", "7"}, {"TERM_PROGRAM", "kitty"}}},
                            {"session_id", "s1"},
                            {"session_title", " Plan "},
                            {"transcript_path", "/t/new.jsonl"}});
    const SessionSnapshot& fresh = card();
    EXPECT_EQ(fresh.cwd, "/b");
    EXPECT_EQ(fresh.permissionMode, "");
    EXPECT_EQ(fresh.termApp, "kitty");  // the empty "_term_app" left room for the environment's
    EXPECT_EQ(fresh.termBundleId, "com.example.term");
    EXPECT_EQ(fresh.ttyPath, "/dev/pts/9");
    EXPECT_EQ(fresh.tmuxPane, "%3");
    EXPECT_EQ(fresh.kittyWindowId, "7");
    EXPECT_EQ(fresh.claudeStore, "");
    EXPECT_EQ(fresh.source, "cursor");
    EXPECT_EQ(fresh.cliPid, 321);
    EXPECT_EQ(fresh.sessionTitle, " Plan ");
    EXPECT_EQ(fresh.providerSessionId, std::nullopt);  // a local card's id is the agent-list identity's
    EXPECT_EQ(fresh.transcriptPath, std::nullopt);     // the next event brings it
    // Sends the same path again with an ordinary event, which shows that it was the kind of event
    // and not the value that left the field empty.
    reduce("PreToolUse", {{"transcript_path", "/t/new.jsonl"}});
    EXPECT_EQ(card().transcriptPath, "/t/new.jsonl");
}

// The key is put together from the host id and the session id, here "box" and "s1", so an equal
// session id on this machine belongs to another card.
TEST_F(SessionRestart, aRemoteCardTakesTheAgentsSessionIdAndIsNeverWatchedLocally) {
    const Lines effects =
        reduce("SessionStart", {{"_remote_host_id", "box"}, {"_remote_host_name", "Build box"}, {"cwd", "/srv"},
                                {"_ppid", 77}});
    const std::string key = "remote:box:s1";
    // The payload has both a folder and a process id, which would lead to watch requests for a
    // local card. Here none is sent, though the process id is still stored on the card.
    EXPECT_EQ(effects, (Lines{"stopMonitor " + key, "playSound SessionStart"}));
    EXPECT_EQ(card(key).providerSessionId, "s1");
    EXPECT_EQ(card(key).remoteHostName, "Build box");
    EXPECT_EQ(card(key).cliPid, 77);
}

// The terminal mark and the daemon reading are carried over from the old card, since the payload
// names neither of them.
TEST_F(SessionRestart, aLocalCodexTerminalCardDoesNotTakeTheTrackedProcess) {
    SessionSnapshot& codex = mint();
    codex.source = "codex";
    codex.codexTerminalHook = true;
    codex.codexDaemonHosted = false;
    codex.cliPid = 500;
    reduce("SessionStart", {{"_ppid", 600}, {"_codex_hook_host", "app"}, {"_term_bundle", "com.openai.codex"}});
    // Neither number survives: 500 is not carried over from the old card and 600 is not taken from
    // the payload.
    EXPECT_EQ(card().cliPid, std::nullopt);
    EXPECT_TRUE(card().codexTerminalHook);
    EXPECT_EQ(card().codexDaemonHosted, false);
    // A terminal hook and a daemon reading keep the desktop app's mark off the card.
    EXPECT_FALSE(card().codexAppHookProvenance);

    // A local terminal payload of its own is not followed by its pid either.
    sessions.clear();
    // With no old card to inherit from, the terminal mark and the daemon reading must now come
    // from the payload alone.
    reduce("SessionStart", {{"_ppid", 600}, {"_source", "codex"}, {"_tty", "/dev/pts/1"},
                            {"_codex_hook_daemon", true}});
    EXPECT_EQ(card().cliPid, std::nullopt);
    EXPECT_TRUE(card().codexTerminalHook);
    EXPECT_EQ(card().codexDaemonHosted, true);
    EXPECT_EQ(card().ttyPath, std::nullopt);  // the daemon's client terminal is not the card's
}

// The live map starts empty, but the child is not forgotten. It moves into the progress ledger
// under the key "observed:a1", and because nobody saw it finish, its outcome is unknown rather
// than success or failure.
TEST_F(SessionRestart, carriesTheSubagentLedgerWithItsRunningChildrenUnconfirmed) {
    SessionSnapshot& old = mint();
    old.subagents.emplace("a1", SubagentState("a1", "Explore", clock));
    reduce("SessionStart");
    const SessionSnapshot& fresh = card();
    EXPECT_TRUE(fresh.subagents.empty());
    ASSERT_TRUE(fresh.subagentProgress);
    // The size is asserted before the entry is read, because indexing an empty list would be
    // undefined behaviour.
    ASSERT_EQ(fresh.subagentProgress->entries().size(), 1u);
    EXPECT_EQ(fresh.subagentProgress->entries()[0].work, "observed:a1");
    EXPECT_EQ(fresh.subagentProgress->entries()[0].outcome, ProgressOutcome::unknown);
}

TEST_F(SessionRestart, ignoresAProcessIdTheFieldCannotHold) {
    // 2147483648 is one more than a signed 32-bit integer can hold. Zero and negative numbers are
    // refused too, the string "123" is not parsed, and 1.5 is not cut down to 1. In each case the
    // field stays empty instead of holding a changed number.
    for (const JSON& pid : {JSON(2147483648LL), JSON(0), JSON(-5), JSON("123"), JSON(1.5)}) {
        SCOPED_TRACE(pid.dump());
        sessions.clear();
        reduce("SessionStart", {{"_ppid", pid}});
        EXPECT_EQ(card().cliPid, std::nullopt);
    }
}

// Runs each start source twice, once in the middle of a turn and once after Stop, which makes ten
// runs. Only "compact" continues the session; a missing source is handled like a new start.
TEST_F(SessionRestart, aCompactionsSessionStartKeepsTheCardOfTheSessionThatGoesOn) {
    struct Source {
        JSON source;
        bool continues;
    };
    const std::vector<Source> sources = {
        {"compact", true}, {"startup", false}, {"resume", false}, {"clear", false}, {nullptr, false}};
    const JSON local = {{"cwd", "/work/app"}, {"transcript_path", "/t/s1.jsonl"}, {"_ppid", 4242}, {"model", "opus"}};
    // Takes its argument by value and lays the shared fields over it, so a key present in both
    // would get the shared value.
    const auto with = [&local](JSON fields) {
        fields.update(local);
        return fields;
    };
    for (const bool midTurn : {true, false}) {
        for (const Source& source : sources) {
            SCOPED_TRACE(std::string(midTurn ? "mid-turn " : "between turns ") + source.source.dump());
            sessions.clear();
            reduce("SessionStart", with({{"source", "startup"}}));
            reduce("UserPromptSubmit", with({{"prompt", "fix the parser"}}));
            reduce("PreToolUse", with({{"tool_name", "Bash"}, {"tool_input", {{"command", "make test"}}}}));
            reduce("PostToolUse", with({{"tool_name", "Bash"}}));
            if (!midTurn) reduce("Stop", with({{"last_assistant_message", "Fixed."}}));
            // These two names are written straight onto the card, since no event in this sequence
            // sets them. They show whether the card itself was kept or replaced.
            card().userDisplayName = "Parser work";
            card().sessionTitle = "Parser";
            // This must be a copy, because the next event changes the card in place or replaces it
            // and a reference would then show the new state.
            const SessionSnapshot before = card();
            advance(30);

            JSON fields = with(JSON::object());
            // For the null case the key is left out entirely, so that run covers a payload without
            // a source and not one with a JSON null.
            if (!source.source.is_null()) fields["source"] = source.source;
            const Lines effects = reduce("SessionStart", fields);
            const SessionSnapshot& after = card();
            if (!source.continues) {
                EXPECT_EQ(after.status, AgentActivity::idle);
                EXPECT_EQ(after.lastUserPrompt, std::nullopt);
                EXPECT_EQ(after.userDisplayName, std::nullopt);
                // Guards the call to front() below, which is undefined on an empty list.
                ASSERT_FALSE(effects.empty());
                EXPECT_EQ(effects.front(), "stopMonitor s1");
                EXPECT_NE(std::find(effects.begin(), effects.end(), "playSound SessionStart"), effects.end());
                continue;
            }
            // A compaction leaves the status where the turn had it: working if no Stop came,
            // finishedFlare if one did.
            EXPECT_EQ(after.status, midTurn ? AgentActivity::working : AgentActivity::finishedFlare);
            EXPECT_EQ(after.lastUserPrompt, "fix the parser");
            EXPECT_EQ(after.lastAssistantMessage, before.lastAssistantMessage);
            EXPECT_EQ(after.recentMessages, before.recentMessages);
            EXPECT_EQ(after.sessionTitle, "Parser");
            EXPECT_EQ(after.userDisplayName, "Parser work");
            EXPECT_EQ(after.model, "opus");
            EXPECT_EQ(after.cwd, "/work/app");
            EXPECT_EQ(after.cliPid, 4242);
            EXPECT_EQ(after.transcriptPath, "/t/s1.jsonl");
            // The clock has moved 30 seconds since the last event, so a restamped card would fail
            // here.
            EXPECT_EQ(after.startTime, before.startTime);
            EXPECT_EQ(after.toolHistory.size(), 1u);
            // Neither the old process's watch ends nor is a new session announced.
            EXPECT_EQ(effects, midTurn ? (Lines{"tryMonitorSession s1", "setActiveSession s1"}) : (Lines{"tryMonitorSession s1"}));
        }
    }
}
