/*
 * Checks how facts in a hook payload, such as the working folder, terminal, process and
 * environment, reach a session card. Tests mint a card in `sessions`, run `extract` for the
 * session's own event or `fillFromSubagent` for a subagent's, and read the card back. The first
 * path mostly lets newer values win, while the second only fills gaps. A few tests call the
 * readers underneath directly, without a card. The home folder and the clock belong to the
 * fixture, so the results do not hang on the machine.
 */
#include "TorvelCore/Session/HookMetadata.h"

#include "TorvelCoreTests/Session/HookReducerFixture.h"

#include <array>

using namespace torvel;
using namespace torvel::testing;

namespace {

class HookMetadata : public ::testing::Test {
protected:
    // The working-folder rules treat the home folder in a special way, so the tests need one whose
    // path they know.
    TemporaryHome home;
    TimePoint now = reducerEpoch;
    // Reads `now` through the fixture at every call, so the clock follows the member and holds no
    // copy of it.
    TorvelClock clock{[this] { return now; }};
    std::map<std::string, SessionSnapshot> sessions;

    // insert_or_assign replaces a card already under the key, so minting again in a loop starts
    // from a blank one. The result is a reference into the map, which lets a test set fields
    // directly.
    SessionSnapshot& mint(const std::string& key = "s1") {
        sessions.insert_or_assign(key, SessionSnapshot(now, clock));
        return sessions.at(key);
    }
    SessionSnapshot& card(const std::string& key = "s1") { return sessions.at(key); }

    // The card is not made here: the key must have been minted, or the call changes nothing.
    void extract(JSON fields, const std::string& key = "s1") {
        extractMetadata(sessions, key, hookEvent("PreToolUse", std::move(fields)));
    }
    // The agent_id marks the event as coming from a subagent; all else is up to the caller.
    void fillFromSubagent(JSON fields, const std::string& key = "s1") {
        fields["agent_id"] = "a1";
        fillMissingParentMetadataFromSubagentEvent(sessions, key, hookEvent("PreToolUse", std::move(fields)));
    }
};

} // namespace

TEST_F(HookMetadata, readsTextAndContentBlocksForgivingly) {
    struct Case {
        JSON value;
        std::optional<std::string> text;
    };
    // Plain text is kept with its blanks, but all-blank text is none. In an array the text blocks
    // are joined without a separator, so "Hello " and "world" give "Hello world". A block of type
    // "image" is skipped even if it has text, a type that is not text is disregarded, and loose
    // strings and blank blocks add nothing.
    const std::vector<Case> cases = {
        {" hi ", " hi "},
        {" \n\t", std::nullopt},
        {JSON::array({{{"type", "text"}, {"text", "Hello "}}, {{"type", "image"}, {"text", "x"}}, {{"text", "world"}}}),
         "Hello world"},
        {JSON::array({{{"type", 3}, {"text", "typed oddly"}}, "loose text", {{"text", "  "}}}), "typed oddly"},
        {JSON::array({{{"type", "image"}}}), std::nullopt},
        {42, std::nullopt},
        {true, std::nullopt},
        {JSON::object({{"text", "inside"}}), std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(stringFromHookJSONValue(&c.value), c.text);
    }
    // A null pointer, meaning no value at all, is accepted and gives the same answer as a JSON
    // null.
    EXPECT_EQ(stringFromHookJSONValue(nullptr), std::nullopt);
}

TEST_F(HookMetadata, findsTheFirstUsableKeyAtTheTopThenInPayloadThenInData) {
    // The order is the order of preference within one level.
    constexpr std::array<std::string_view, 2> keys = {"message", "text"};
    struct Case {
        JSON fields;
        bool nested;
        std::optional<std::string> text;
    };
    // The level counts before the key: "text" at the top beats "message" in payload, although
    // "message" is first in the list. Within a level a blank value falls through to the next key.
    // Without the nested flag only the top is searched.
    const std::vector<Case> cases = {
        {{{"message", " "}, {"text", "second key"}}, true, "second key"},
        {{{"text", "top"}, {"payload", {{"message", "nested"}}}}, true, "top"},
        {{{"payload", {{"text", "from payload"}}}, {"data", {{"message", "from data"}}}}, true, "from payload"},
        {{{"payload", "not an object"}, {"data", {{"message", "from data"}}}}, true, "from data"},
        {{{"payload", {{"text", "from payload"}}}}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        EXPECT_EQ(firstStringFromEvent(hookEvent("Notification", c.fields), keys, c.nested), c.text);
    }
}

TEST_F(HookMetadata, climbsTheWorkingFolderLadderWithoutLettingTheHomeFolderWin) {
    const std::string homeFolder = home.path();
    // The project folder is the part up to and including the name after "projects", here
    // "/Users/me/.cursor/projects/Users-me-code-app".
    const std::string cursorTranscript = "/Users/me/.cursor/projects/Users-me-code-app/agent-transcripts/a.jsonl";
    struct Case {
        std::string name;
        std::optional<std::string> stored;
        JSON fields;
        std::optional<std::string> cwd;
    };
    // The home folder sent as cwd is used only if nothing better is found, and it gives way to a
    // project later. Roots are tried when cwd is home or missing, and one entry that is not text
    // spoils the whole list. A home folder listed as a root is taken like any other. A Cursor
    // transcript path without a project name yields no folder, and home is not used then either.
    const std::vector<Case> cases = {
        {"home is the last resort", std::nullopt, {{"cwd", homeFolder}}, homeFolder},
        {"a project replaces home", homeFolder, {{"cwd", "/work/app"}}, "/work/app"},
        {"home never replaces a project", "/work/app", {{"cwd", homeFolder}, {"workspace_roots", {"/other"}}},
         "/work/app"},
        {"roots stand in for home", std::nullopt, {{"cwd", homeFolder}, {"workspace_roots", {"/work/root"}}},
         "/work/root"},
        {"roots are taken untested", std::nullopt, {{"workspace_roots", {homeFolder}}}, homeFolder},
        {"roots must all be texts", std::nullopt, {{"workspace_roots", {"/work/root", 3}}}, std::nullopt},
        {"cursor project from transcript", std::nullopt, {{"cwd", homeFolder}, {"transcript_path", cursorTranscript}},
         "/Users/me/.cursor/projects/Users-me-code-app"},
        {"a cursor path without project keeps home out", std::nullopt,
         {{"cwd", homeFolder}, {"transcript_path", "/Users/me/.cursor/projects/"}}, std::nullopt},
        {"an empty cwd is nothing", std::nullopt, {{"cwd", ""}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets the stored folder itself, because the result depends on it as much as on
        // the payload.
        mint().cwd = c.stored;
        extract(c.fields);
        EXPECT_EQ(card().cwd, c.cwd);
    }
    // Home stored by the last rung stays when the same payload comes again.
    mint();
    // The second call meets home both on the card and in the payload, and must not clear it.
    extract({{"cwd", homeFolder}});
    extract({{"cwd", homeFolder}});
    EXPECT_EQ(card().cwd, homeFolder);
}

TEST_F(HookMetadata, overwritesMostFactsWithTheNewestUsableValue) {
    // Every field starts with a value, so that each member sent below shows whether it replaces or
    // is passed over.
    SessionSnapshot& stored = mint();
    stored.model = "opus";
    stored.permissionMode = "plan";
    stored.termApp = "iTerm.app";
    stored.sessionTitle = "Kept";
    stored.cliPid = 10;
    stored.cliStartTime = now;
    stored.codexAppBundleIsProcessGuess = true;

    // Blank does not mean the same for each fact: an empty model and a blank title are ignored,
    // but an empty permission mode and config folder are stored. The terminal name "unknown" is
    // ignored in exactly that spelling, so "Unknown" gets through further down.
    extract({{"model", ""},
             {"permission_mode", ""},
             {"_term_app", "unknown"},
             {"_claude_config_dir", ""},
             {"_ppid", 10},
             {"session_title", "   "},
             {"session_id", "agent-own-id"},
             {"_term_bundle", "com.example.term"},
             {"_tmux_pane", "%1"},
             {"_zellij_session_name", "main"}});
    EXPECT_EQ(card().model, "opus");
    EXPECT_EQ(card().permissionMode, "");
    EXPECT_EQ(card().termApp, "iTerm.app");
    EXPECT_EQ(card().claudeStore, "");
    EXPECT_EQ(card().cliStartTime, now);  // same pid: the process is still the one we know
    EXPECT_EQ(card().sessionTitle, "Kept");
    EXPECT_EQ(card().providerSessionId, std::nullopt);  // not remote
    EXPECT_EQ(card().termBundleId, "com.example.term");
    // A bundle sent by the hook replaces what was only guessed from the process, so the mark of a
    // guess has to go with it.
    EXPECT_FALSE(card().codexAppBundleIsProcessGuess);
    EXPECT_EQ(card().tmuxPane, "%1");
    EXPECT_EQ(card().zellijSessionName, "main");

    extract({{"_term_app", "Unknown"}, {"_ppid", 11}, {"session_title", " Two spaces "}});
    EXPECT_EQ(card().termApp, "Unknown");
    EXPECT_EQ(card().cliPid, 11);
    // The start time belonged to process 10. Kept beside pid 11, it would describe the wrong
    // process.
    EXPECT_EQ(card().cliStartTime, std::nullopt);
    EXPECT_EQ(card().sessionTitle, " Two spaces ");

    // A text, zero, a negative number and 4294967296 are all refused. The last is 2 to the 32nd,
    // which would become 0 if it were cut down to 32 bits.
    for (const JSON& pid : {JSON("12"), JSON(0), JSON(-1), JSON(4294967296LL)}) {
        SCOPED_TRACE(pid.dump());
        extract({{"_ppid", pid}});
        EXPECT_EQ(card().cliPid, 11);
    }
}

TEST_F(HookMetadata, takesTheProviderSessionIdOnlyForRemoteCards) {
    mint();
    // The remote host id is what makes the difference: the test above sends a session_id without
    // it and nothing is stored.
    extract({{"_remote_host_id", "box"}, {"session_id", "abc"}, {"_remote_host_name", "Box"}}, "s1");
    EXPECT_EQ(card().remoteHostId, "box");
    EXPECT_EQ(card().providerSessionId, "abc");
}

TEST_F(HookMetadata, fillsOnlyAbsentTerminalCoordinatesFromTheEnvironment) {
    SessionSnapshot& stored = mint();
    stored.itermSessionId = "kept";
    struct Case {
        std::map<std::string, std::string> env;
        std::optional<std::string> superset;
    };
    // The iTerm id already on the card is kept. An empty TMUX_PANE counts as absent, while
    // "unknown" is accepted here as a terminal name, unlike in the payload's _term_app.
    stored.fillTerminalFields({{"ITERM_SESSION_ID", "w0t0p0:ABC-123"}, {"TERM_PROGRAM", "unknown"},
                               {"TMUX", "/tmp/tmux-1/default,1,0"}, {"TMUX_PANE", ""}});
    EXPECT_EQ(stored.itermSessionId, "kept");
    EXPECT_EQ(stored.termApp, "unknown");
    EXPECT_EQ(stored.tmuxEnv, "/tmp/tmux-1/default,1,0");
    EXPECT_EQ(stored.tmuxPane, std::nullopt);
    EXPECT_EQ(stored.ttyPath, std::nullopt);

    // Of an iTerm id only the part after the colon is kept, so "w0t0p0:ABC-123" gives "ABC-123".
    // The pane id goes before the terminal id, and an empty pane id still blocks the terminal id,
    // which leaves the field absent.
    for (const Case& c : {Case{{{"ITERM_SESSION_ID", "w0t0p0:ABC-123"}, {"SUPERSET_TERMINAL_ID", "t9"}}, "t9"},
                          Case{{{"SUPERSET_PANE_ID", "p1"}, {"SUPERSET_TERMINAL_ID", "t9"}}, "p1"},
                          Case{{{"SUPERSET_PANE_ID", ""}, {"SUPERSET_TERMINAL_ID", "t9"}}, std::nullopt}}) {
        SessionSnapshot fresh(now, clock);
        fresh.fillTerminalFields(c.env);
        EXPECT_EQ(fresh.supersetPaneId, c.superset);
        if (c.env.contains("ITERM_SESSION_ID")) {
            EXPECT_EQ(fresh.itermSessionId, "ABC-123");
        }
    }
    SessionSnapshot noColon(now, clock);
    noColon.fillTerminalFields({{"ITERM_SESSION_ID", "ABC"}});
    // Without a colon there is nothing to cut, and the id is taken whole.
    EXPECT_EQ(noColon.itermSessionId, "ABC");
}

TEST_F(HookMetadata, takesTheCapturedEnvironmentFilteredAndTheEntryPointOfClaudeSessions) {
    const JSON captured = {{"_captured_env", {{"TMUX", "/tmp/t,1,0"}, {"HOME", "/home/x"},
                                              {"CLAUDE_CODE_ENTRYPOINT", " sdk-ts \n"}}},
                           {"_env", {{"TERM_PROGRAM", "WezTerm"}}}};
    // The filter drops HOME, but the values are passed on as sent, blanks included. The entry
    // point is trimmed only when it is put on the card.
    EXPECT_EQ(capturedEnvironmentPayload(hookEvent("PreToolUse", captured)),
              (std::map<std::string, std::string>{{"TMUX", "/tmp/t,1,0"}, {"CLAUDE_CODE_ENTRYPOINT", " sdk-ts \n"}}));
    // A captured map that filters to nothing does not fall back to "_env".
    EXPECT_EQ(capturedEnvironmentPayload(
                  hookEvent("PreToolUse", {{"_captured_env", {{"HOME", "/x"}}}, {"_env", {{"TMUX", "t"}}}})),
              std::nullopt);
    // One value that is not text makes the whole map unusable, so TMUX is lost along with "N".
    EXPECT_EQ(capturedEnvironmentPayload(hookEvent("PreToolUse", {{"_env", {{"TMUX", "t"}, {"N", 1}}}})),
              std::nullopt);

    // The new environment replaces the old map and is not merged into it, so "OLD" must disappear.
    mint().capturedEnvironment = {{"OLD", "1"}};
    extract(captured);
    EXPECT_EQ(card().capturedEnvironment.count("OLD"), 0u);
    EXPECT_EQ(card().entrypoint, "sdk-ts");
    // Terminal fields are read from "_env" too, even though the captured map is the one stored as
    // the environment.
    EXPECT_EQ(card().termApp, "WezTerm");

    // Another agent's session has no entry point of Claude Code.
    mint("c1");
    JSON cursor = captured;
    // The same payload under another source shows that the entry point hangs on the agent, not on
    // the variable being there.
    cursor["_source"] = "cursor";
    extract(cursor, "c1");
    EXPECT_EQ(card("c1").entrypoint, std::nullopt);
}

// Looking up a missing key with operator[] would create a card; all three functions must leave the
// map empty instead.
TEST_F(HookMetadata, changesNothingForASessionTheMapDoesNotHold) {
    extract({{"cwd", "/work/app"}, {"model", "opus"}}, "ghost");
    fillFromSubagent({{"cwd", "/work/app"}}, "ghost");
    applyEnvMetadata(sessions, "ghost", {{"TMUX", "t"}});
    EXPECT_TRUE(sessions.empty());
}

TEST_F(HookMetadata, aSubagentOnlyCompletesWhatTheParentLacks) {
    SessionSnapshot& parent = mint();
    parent.tmuxPane = "%1";
    // The parent's own pane stays and the subagent's model is not taken, since it says nothing
    // about the parent. Transcript and process are filled because the parent has none.
    fillFromSubagent({{"_source", "Cursor"}, {"cwd", home.path()}, {"model", "haiku"}, {"_tmux_pane", "%9"},
                      {"transcript_path", "/t/sub.jsonl"}, {"_ppid", 50}});
    EXPECT_EQ(card().source, "cursor");
    EXPECT_EQ(card().cwd, std::nullopt);  // home is never taken from a subagent
    EXPECT_EQ(card().model, std::nullopt);
    EXPECT_EQ(card().tmuxPane, "%1");
    EXPECT_EQ(card().transcriptPath, "/t/sub.jsonl");
    EXPECT_EQ(card().cliPid, 50);

    fillFromSubagent({{"source", "codex"}, {"cwd", "/work/sub"}, {"transcript_path", "/t/other.jsonl"}, {"_ppid", 51}});
    EXPECT_EQ(card().source, "cursor");  // only a Claude card learns its source from a subagent
    // The folder was still absent after the first event, so this one may fill it. Transcript and
    // pid were filled then and are now closed to a second subagent.
    EXPECT_EQ(card().cwd, "/work/sub");
    EXPECT_EQ(card().transcriptPath, "/t/sub.jsonl");
    EXPECT_EQ(card().cliPid, 50);
}

TEST_F(HookMetadata, aFoldedChildOnlyLendsItsTranscript) {
    mint();
    // The flag narrows the rule further: source, folder and process are refused although the
    // parent lacks the last two.
    fillFromSubagent({{"_folded_child", true}, {"_source", "cursor"}, {"cwd", "/work/child"},
                      {"transcript_path", "/t/child.jsonl"}, {"_ppid", 70}});
    EXPECT_EQ(card().source, "claude");
    EXPECT_EQ(card().cwd, std::nullopt);
    EXPECT_EQ(card().transcriptPath, "/t/child.jsonl");
    EXPECT_EQ(card().cliPid, std::nullopt);
}

TEST_F(HookMetadata, leavesTheProcessOfALocalCodexTerminalRunAlone) {
    mint();
    // The pid is dropped and codexTerminalHook is set on the card. The flag stays there, so the
    // refusal also holds for later events that name no source.
    extract({{"_source", "codex"}, {"_ppid", 90}});
    EXPECT_EQ(card().cliPid, std::nullopt);
    EXPECT_TRUE(card().codexTerminalHook);

    // Once marked, the card ignores pids even from payloads that say nothing of Codex.
    extract({{"_ppid", 91}});
    EXPECT_EQ(card().cliPid, std::nullopt);
    // The mark is heeded on the subagent path too, where an absent pid would otherwise be filled.
    fillFromSubagent({{"_ppid", 92}});
    EXPECT_EQ(card().cliPid, std::nullopt);
}
