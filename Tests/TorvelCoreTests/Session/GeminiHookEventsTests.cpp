// Gemini CLI's own permission dialog as its hooks tell of it: a "ToolPermission" notification just
// before the dialog shows, then the call's after-tool hook once the user answered, folded into a card.

#include "TorvelCoreTests/Session/HookReducerFixture.h"

#include "TorvelCore/Status/Engine/StatusInput.h"

#include <functional>

using namespace torvel;
using namespace torvel::testing;

namespace {

// Each test plays a sequence of hooks through the reducer and then reads the resulting card. The
// helpers supply a running shell call and the dialog notice, so a test spells out only what
// differs.
class GeminiHookEvents : public ReducerTest {
protected:
    // Takes the fields by value because it adds to them: the source and the working directory are
    // written last and replace whatever the caller put under those keys.
    void send(const std::string& eventName, JSON fields = JSON::object(), const std::string& source = "gemini") {
        fields["_source"] = source;
        fields["cwd"] = "/work/my_app.v2";
        reduce(eventName, std::move(fields));
    }

    // A turn that calls the shell, which Gemini asks about.
    void startShellCall() {
        // The order matters to the tests: the prompt hook begins the turn, then the pre-tool hook
        // names the call, which the later dialog notice does not name itself.
        send("SessionStart", {{"source", "startup"}});
        send("BeforeAgent", {{"prompt", "Touch the file"}});
        send("BeforeTool", {{"tool_name", "run_shell_command"}, {"tool_input", {{"command", "touch x"}}}});
        advance(1);
    }

    // The message stays the same whatever the details say, so a description equal to it shows that
    // nothing was taken from the details.
    static JSON dialog(JSON details) {
        return {{"notification_type", "ToolPermission"}, {"message", "Tool Confirm Shell Command requires execution"},
                {"details", std::move(details)}};
    }
    static JSON shellDialog() {
        return dialog({{"type", "exec"}, {"title", "Confirm Shell Command"}, {"command", "touch x"}, {"rootCommand", "touch"}});
    }
};

// Follows one call through the whole turn: working while the call is announced, needing input
// while the dialog shows, working again after the call, and finished once the turn ends.
TEST_F(GeminiHookEvents, whileGeminisOwnDialogShowsTheCardNeedsYouUntilTheCallRuns) {
    startShellCall();
    ASSERT_EQ(card().status, AgentActivity::working);

    send("Notification", shellDialog());
    EXPECT_EQ(card().status, AgentActivity::needsInput);
    // Stops the test here if the list is empty, since the next lines index its first entry.
    ASSERT_EQ(card().openPrompts.size(), 1u);
    EXPECT_EQ(card().openPrompts[0].kind, PromptKind::permission);
    EXPECT_EQ(card().openPrompts[0].origin, PromptOrigin::notification);
    EXPECT_EQ(card().currentTool, "run_shell_command") << "the call its pre-tool hook named";
    EXPECT_EQ(card().toolDescription, "touch x") << "the command the dialog asks about";
    EXPECT_EQ(card().lastUserPrompt, "Touch the file");

    send("AfterTool", {{"tool_name", "run_shell_command"}, {"tool_input", {{"command", "touch x"}}}});
    EXPECT_EQ(card().status, AgentActivity::working);
    EXPECT_TRUE(card().openPrompts.empty());
    EXPECT_FALSE(card().currentTool) << "the call ran";
    // Reading the last entry of an empty history would be undefined, hence the assertion that ends
    // the test.
    ASSERT_FALSE(card().toolHistory.empty());
    EXPECT_EQ(card().toolHistory.back().tool, "run_shell_command");

    send("AfterAgent", {{"prompt_response", "The file is touched."}});
    EXPECT_EQ(card().status, AgentActivity::finishedFlare);
    EXPECT_EQ(card().lastAssistantMessage, "The file is touched.");
}

// Allowed, the call runs and its after-tool hook follows; refused or cancelled (Esc), Gemini ends
// the turn and writes "Request cancelled." in its chat file, or its turn ends with its own hook.
TEST_F(GeminiHookEvents, theDialogEndsWithTheCallOrTheTurn) {
    struct Case {
        const char* label;
        // Run only after the dialog is open and the clock has advanced, so the interruption case
        // reads the time at that point and not when the table is built.
        std::function<void()> end;
        AgentActivity status;
        // Expected value of the card's flare suppression, compared only for cases that end in the
        // finished state.
        bool interrupted;
    };
    const std::vector<Case> cases{
        {"the call ran", [this] { send("AfterTool", {{"tool_name", "run_shell_command"}}); }, AgentActivity::working,
         false},
        {"the turn ended", [this] { send("AfterAgent", {{"prompt_response", "Not touched."}}); },
         AgentActivity::finishedFlare, false},
        {"the chat file says the request was cancelled",
         [this] { engine.apply(StatusInput::agentTurnInterrupted(now), card()); }, AgentActivity::finishedFlare, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Drops the card of the previous case, so its prompts and status cannot carry over into
        // this one.
        sessions.clear();
        startShellCall();
        send("Notification", shellDialog());
        ASSERT_EQ(card().status, AgentActivity::needsInput);
        advance(1);
        c.end();
        EXPECT_EQ(card().status, c.status);
        EXPECT_TRUE(card().openPrompts.empty());
        // A call that ran leaves the card working, with no finish flare to judge. Of the two
        // finished cases, only the interrupted one expects the flare to be suppressed.
        if (c.status == AgentActivity::finishedFlare) {
            EXPECT_EQ(card().flareSuppressed, c.interrupted);
        }
    }
}

// The socket prompt is opened first, then the notice arrives for the same call. The notice must
// neither add a second prompt nor replace the first, so both the id and the origin are checked.
TEST_F(GeminiHookEvents, anAskThePanelHoldsStaysTheOneAsk) {
    startShellCall();
    engine.apply(StatusInput::promptOpened(OpenPrompt{"conn:1", PromptKind::permission, PromptOrigin::socket, now}), card());
    send("Notification", shellDialog());
    ASSERT_EQ(card().openPrompts.size(), 1u);
    EXPECT_EQ(card().openPrompts[0].id, "conn:1");
    EXPECT_EQ(card().openPrompts[0].origin, PromptOrigin::socket);
}

// Only Gemini CLI's own dialog is told of so; the other agent of its family, and other agents'
// notifications of that name, leave the card as it was.
TEST_F(GeminiHookEvents, onlyGeminiCLIsDialogNoticeMakesTheCardNeedYou) {
    struct Case {
        const char* source;
        const char* type;
    };
    // The first two pairs keep the source and vary the type by one letter or by case, so the type
    // must match exactly. The last two keep the exact type and vary the source.
    for (const Case& c : {Case{"gemini", "ToolPermissions"}, Case{"gemini", "toolpermission"},
                          Case{"google-antigravity", "ToolPermission"}, Case{"claude", "ToolPermission"}}) {
        SCOPED_TRACE(std::string(c.source) + " " + c.type);
        sessions.clear();
        send("BeforeAgent", {{"prompt", "Touch the file"}}, c.source);
        JSON notice = shellDialog();
        // Everything else in the notice stays valid, so the card can be left alone only because of
        // the type or the source.
        notice["notification_type"] = c.type;
        send("Notification", notice, c.source);
        EXPECT_EQ(card().status, AgentActivity::working);
        EXPECT_TRUE(card().openPrompts.empty());
    }
}

// The description comes from the dialog and replaces the one from the pre-tool hook: the call
// began as "touch x", yet the first case expects "make test".
TEST_F(GeminiHookEvents, theCardShowsTheCallFromTheDialogsDetails) {
    struct Case {
        const char* label;
        JSON details;
        std::optional<std::string> described;
    };
    // Paired cases show which field wins: a file name before the last part of the path, a display
    // name before the tool name, a URL before the prompt. An unlisted kind falls back to its
    // title, and a notice without details to its message. The command is also trimmed.
    const std::vector<Case> cases{
        {"a command", {{"type", "exec"}, {"title", "Confirm Shell Command"}, {"command", "  make test\n"}}, "make test"},
        {"an edit", {{"type", "edit"}, {"title", "Confirm Edit"}, {"fileName", "notes.md"}, {"filePath", "/w/notes.md"}},
         "notes.md"},
        {"an edit by its path", {{"type", "edit"}, {"title", "Confirm Edit"}, {"filePath", "/w/docs/plan.md"}}, "plan.md"},
        {"an MCP tool", {{"type", "mcp"}, {"title", "Confirm MCP Tool"}, {"toolName", "read"}, {"toolDisplayName", "Read notes"}},
         "Read notes"},
        {"an MCP tool by its name", {{"type", "mcp"}, {"title", "Confirm MCP Tool"}, {"toolName", "read"}}, "read"},
        {"a fetch", {{"type", "info"}, {"title", "Confirm Web Fetch"}, {"urls", {"https://example.org/a"}}, {"prompt", "Get a"}},
         "https://example.org/a"},
        {"a fetch by its prompt", {{"type", "info"}, {"title", "Confirm Web Fetch"}, {"urls", JSON::array()}, {"prompt", "Get a"}},
         "Get a"},
        {"another kind", {{"type", "ask_user"}, {"title", "Questions"}}, "Questions"},
        {"no details", nullptr, "Tool Confirm Shell Command requires execution"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        sessions.clear();
        startShellCall();
        JSON notice = dialog(c.details);
        // Removes the key altogether, so this case covers absent details and not a details field
        // holding null.
        if (c.details.is_null()) notice.erase("details");
        send("Notification", notice);
        EXPECT_EQ(card().status, AgentActivity::needsInput);
        EXPECT_EQ(card().toolDescription, c.described);
        // The tool name still comes from the pre-tool hook, even where the details describe an
        // edit or name another tool such as "read".
        EXPECT_EQ(card().currentTool, "run_shell_command");
    }
}

} // namespace
