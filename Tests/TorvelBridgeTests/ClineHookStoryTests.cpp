// Cline's hook payloads as its command-line agent and its editor extension send them, folded by the
// bridge as its hook runs it, parsed as the app parses them and folded into a card by the reducer
// and the engine.
#include "TorvelBridge/ContextCapture.h"
#include "TorvelBridge/HookPayloadNormalizer.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/HookEventReducer.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace torvel;

namespace {

// The command-line agent's terminal interface, which ran the hooks under npm's launcher.
constexpr std::int32_t terminalPID = 4200;

// What the command-line agent sent in one turn with a command it asked about, then in the next two.
const std::string cliRun = R"("clineVersion":"","timestamp":"2027-01-01T20:57:49.345Z","taskId":"conv_1798837069338_6rqka5w",)"
                           R"("sessionContext":{"rootSessionId":"1798837059690_ebdno"},"workspaceRoots":["/work/plainfolder"],)"
                           R"("workspaceInfo":{"rootPath":"/work/plainfolder","hint":"plainfolder"},"userId":"unknown",)"
                           R"("agent_id":"agent_2c74060e-6e5b-47d0-8ea6-5a8629f8ec93","parent_agent_id":null)";
const std::string cliStart = R"("hookName":"agent_start","taskStart":{"taskMetadata":{}})";
const std::string cliToolCall =
    R"("hookName":"tool_call","iteration":1,"tool_call":{"id":"call_1","name":"run_commands","input":{"commands":["echo hi"]}},)"
    R"("preToolUse":{"toolName":"run_commands","parameters":{"commands":"[\"echo hi\"]"}})";
const std::string cliToolResult =
    R"("hookName":"tool_result","iteration":1,"tool_result":{"id":"call_1","name":"run_commands","input":{"commands":["echo hi"]},)"
    R"("output":[{"query":"echo hi","result":"hi\n","success":true}],"durationMs":19},)"
    R"("postToolUse":{"toolName":"run_commands","parameters":{"commands":"[\"echo hi\"]"},"success":true,"executionTimeMs":19})";
const std::string cliEnd = R"("hookName":"agent_end","iteration":2,"turn":{"outputText":"hi is printed.","status":"completed"},)"
                           R"("taskComplete":{"taskMetadata":{}})";
// Esc while a command runs: the run stops, the terminal stays.
const std::string cliShutdown = R"("hookName":"session_shutdown")";
const std::string cliError = R"("hookName":"agent_error","iteration":1,"error":{"name":"Error","message":"401 Invalid API key"},)"
                             R"("taskCancel":{"taskMetadata":{}})";

class ClineHookStory : public ::testing::Test {
protected:
    TimePoint now = timePointFromSecondsSince1970(1'798'837'069);
    TorvelClock clock{[this] { return now; }};
    StatusEngine engine{clock, StatusConstants::standard()};
    std::map<std::string, SessionSnapshot> sessions;

    // One run of a Cline hook script, which Cline starts in the session's folder: the bridge folds
    // the payload and adds its process and terminal keys.
    void hook(const std::string& members, const std::vector<AncestryEntry>& ranBy, const std::string& folder) {
        JSON payload = JSON::parse("{" + members + "}");
        BridgeCommandLine commandLine;
        commandLine.hasSourceOption = true;
        commandLine.sourceTag = "cline";
        HookPayloadNormalizer::foldKeys(payload, commandLine.sourceTag, commandLine.eventTag);
        const ProcessContext context = ContextCapture::resolveProcessContext(
            ranBy.front().pid, ranBy, commandLine, [](std::int32_t) { return std::vector<std::string>{"cline"}; });
        ContextCapture::writeProcessKeys(payload, context, commandLine);
        TerminalSources sources;
        sources.currentDirectory = [folder] { return std::optional<std::string>(folder); };
        ContextCapture::writeTerminalKeys(payload, sources, context);
        const std::optional<HookEvent> event = HookEvent::make(payload.dump());
        ASSERT_TRUE(event) << payload.dump();
        reduceEvent(sessions, *event, 20, engine);
        now = addingSeconds(now, 1);
    }
    void cli(const std::string& hookMembers) {
        hook(cliRun + "," + hookMembers, {{terminalPID, "/usr/lib/node_modules/cline/bin/.cline"}, {4100, "/usr/bin/node"}},
             "/work/plainfolder");
    }
    // The editor extension's hooks run under the editor's extension host.
    void extension(const std::string& members) { hook(members, {{5000, "/usr/share/code/code"}}, "/work/ext"); }
};

} // namespace

TEST_F(ClineHookStory, theCommandLineAgentsCardIsItsSessionWorkingThroughAToolToTheTurnsReply) {
    cli(cliStart);
    ASSERT_EQ(sessions.size(), 1u);
    ASSERT_TRUE(sessions.contains("1798837059690_ebdno")) << "the session, not its run";
    const SessionSnapshot& card = sessions.at("1798837059690_ebdno");
    EXPECT_EQ(card.source, "cline");
    EXPECT_EQ(card.cwd, "/work/plainfolder");
    EXPECT_EQ(card.cliPid, terminalPID);
    EXPECT_EQ(card.status, AgentActivity::working);
    EXPECT_TRUE(card.subagents.empty()) << "the lead agent is no subagent";

    cli(cliToolCall);
    EXPECT_EQ(card.status, AgentActivity::working);
    EXPECT_EQ(card.currentTool, "run_commands");
    cli(cliToolResult);
    EXPECT_EQ(card.currentTool, std::nullopt);
    ASSERT_EQ(card.toolHistory.size(), 1u);
    EXPECT_EQ(card.toolHistory[0].tool, "run_commands");

    cli(cliEnd);
    EXPECT_EQ(card.status, AgentActivity::finishedFlare);
    EXPECT_FALSE(card.interrupted);
    EXPECT_EQ(card.lastAssistantMessage, "hi is printed.");

    // The next prompt typed in the same terminal starts the session's next turn.
    cli(cliStart);
    EXPECT_EQ(card.status, AgentActivity::working);
    cli(cliToolCall);
    EXPECT_EQ(card.currentTool, "run_commands");
    cli(cliShutdown);
    EXPECT_TRUE(card.interrupted);
    EXPECT_TRUE(card.isAtRest());
    EXPECT_EQ(sessions.size(), 1u) << "the terminal still runs the session";

    // A run cancelled for a reason of its own says so before its shutdown.
    cli(cliStart);
    EXPECT_FALSE(card.interrupted);
    cli(R"("hookName":"agent_abort","reason":"Request cancelled")");
    EXPECT_TRUE(card.interrupted);
    cli(cliShutdown);
    EXPECT_TRUE(card.isAtRest());

    cli(cliStart);
    cli(cliError);
    ASSERT_TRUE(card.failure);
    EXPECT_EQ(card.failure->reason, "401 Invalid API key");
    EXPECT_EQ(card.status, AgentActivity::needsInput);
}

TEST_F(ClineHookStory, theEditorExtensionsCardIsItsTaskAsBefore) {
    extension(R"("hookName":"TaskStart","taskId":"t1","workspaceRoots":["/work/ext"],"taskStart":{"taskMetadata":{}})");
    ASSERT_TRUE(sessions.contains("t1"));
    const SessionSnapshot& card = sessions.at("t1");
    EXPECT_EQ(card.cliPid, std::nullopt) << "the editor's process is not the task's";
    extension(R"("hookName":"UserPromptSubmit","taskId":"t1","userPromptSubmit":{"prompt":"add a button","attachments":[]})");
    EXPECT_EQ(card.status, AgentActivity::working);
    EXPECT_EQ(card.lastUserPrompt, "add a button");
    extension(R"("hookName":"PreToolUse","taskId":"t1","preToolUse":{"toolName":"write_to_file","parameters":{"path":"/a"}})");
    EXPECT_EQ(card.currentTool, "write_to_file");
    extension(R"("hookName":"PostToolUse","taskId":"t1","postToolUse":{"toolName":"write_to_file","success":true})");
    EXPECT_EQ(card.currentTool, std::nullopt);
    extension(R"("hookName":"TaskComplete","taskId":"t1","taskComplete":{"taskMetadata":{}})");
    EXPECT_EQ(card.status, AgentActivity::finishedFlare);
    EXPECT_FALSE(card.interrupted);
    extension(R"("hookName":"TaskResume","taskId":"t1","taskResume":{"taskMetadata":{},"previousState":{}})");
    EXPECT_EQ(card.status, AgentActivity::working);
    extension(R"("hookName":"TaskCancel","taskId":"t1")");
    EXPECT_TRUE(card.interrupted);
    EXPECT_EQ(sessions.size(), 1u);
}
