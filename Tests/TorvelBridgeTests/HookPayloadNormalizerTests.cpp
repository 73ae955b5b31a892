/*
 * Tests the bridge's decisions in process, without a socket or a child. The pieces fit together
 * through their data: the command line yields a source tag and an event tag, folding uses them to
 * bring an agent's payload to common keys, the blocking decision is made from the payload and the
 * event names, and the exchange limits follow from that decision. The reply part then turns the
 * app's answer into Gemini's form. The tests are mostly tables walked by one loop, and folded
 * payloads are compared whole, so a key added or changed by mistake fails as well.
 */
#include "TorvelBridge/BlockingDecision.h"
#include "TorvelBridge/BridgeCommandLine.h"
#include "TorvelBridge/ExchangeLimits.h"
#include "TorvelBridge/GeminiReply.h"
#include "TorvelBridge/HookPayloadNormalizer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// For literals that have to be valid JSON. It gives the value itself, where JSONReading::parse,
// used further down, gives an optional.
JSON json(const char* text) { return JSON::parse(text); }

} // namespace

// Folding adds the common key beside the agent's own spelling and leaves the latter in place. A
// common key that is already there blocks it, even when it is empty, null or of another type.
// Copilot's tool_name and tool_input are the exception in this table: they are overwritten.
TEST(HookPayloadNormalizer, foldsAgentSpellingsIntoCommonKeys) {
    struct Case {
        const char* name;
        const char* payload;
        // None stands for a run without a source option. The rules of one agent need its exact
        // tag, so "Copilot" gets none of what "copilot" gets.
        std::optional<std::string> sourceTag;
        // Used when the common spellings in the payload give no event name. It is taken as it
        // stands, spaces and all, whereas a name from the payload is trimmed. It also comes before
        // Cline's hookName.
        std::optional<std::string> eventTag;
        const char* expected;
    };
    // A blank text, a value of the wrong type or a nested part that is no object is passed over
    // and the next spelling is tried. In the first case hookEventName is blank, so eventName gives
    // "Stop" and event is not reached. In the conversationId case sessionId is the number 7 and
    // data holds a blank, so "conv" is what remains. Inside payload, session_id goes before
    // sessionId.
    const std::vector<Case> cases = {
        {"event name trimmed from the first usable spelling",
         R"({"hookEventName":"  ","eventName":" Stop\n","event":"Other"})", std::nullopt, "Ignored",
         R"({"hookEventName":"  ","eventName":" Stop\n","event":"Other","hook_event_name":"Stop"})"},
        {"the command line's event name, untrimmed, when the payload has none", R"({})", std::nullopt, " Stop ",
         R"({"hook_event_name":" Stop "})"},
        {"an empty event tag still counts", R"({})", std::nullopt, "", R"({"hook_event_name":""})"},
        {"a present event name of another type stays", R"({"hook_event_name":5,"event":"Stop"})", std::nullopt,
         "Stop", R"({"hook_event_name":5,"event":"Stop"})"},
        {"a present but empty session id blocks folding", R"({"session_id":"","sessionId":"abc"})", std::nullopt,
         std::nullopt, R"({"session_id":"","sessionId":"abc"})"},
        {"a null session id is present too", R"({"session_id":null,"sessionId":"abc"})", std::nullopt, std::nullopt,
         R"({"session_id":null,"sessionId":"abc"})"},
        {"sessionId trimmed", R"({"sessionId":" abc "})", std::nullopt, std::nullopt,
         R"({"sessionId":" abc ","session_id":"abc"})"},
        {"nested payload: session_id before sessionId",
         R"({"payload":{"sessionId":"second","session_id":"first"}})", std::nullopt, std::nullopt,
         R"({"payload":{"sessionId":"second","session_id":"first"},"session_id":"first"})"},
        {"only sessionId inside payload", R"({"payload":{"sessionId":"inner"}})", std::nullopt, std::nullopt,
         R"({"payload":{"sessionId":"inner"},"session_id":"inner"})"},
        {"a payload that is not an object falls through to data",
         R"({"payload":"x","data":{"session_id":"d"},"conversationId":"c"})", std::nullopt, std::nullopt,
         R"({"payload":"x","data":{"session_id":"d"},"conversationId":"c","session_id":"d"})"},
        {"conversationId last", R"({"sessionId":7,"data":{"sessionId":" "},"conversationId":"conv"})",
         std::nullopt, std::nullopt,
         R"({"sessionId":7,"data":{"sessionId":" "},"conversationId":"conv","session_id":"conv"})"},
        {"transcriptPath", R"({"transcriptPath":" /t.jsonl "})", std::nullopt, std::nullopt,
         R"({"transcriptPath":" /t.jsonl ","transcript_path":"/t.jsonl"})"},
        {"an existing transcript path stays", R"({"transcript_path":"/a","transcriptPath":"/b"})", std::nullopt,
         std::nullopt, R"({"transcript_path":"/a","transcriptPath":"/b"})"},
        {"copilot tool fields overwrite, untrimmed",
         R"({"tool_name":"old","tool_input":{"o":1},"toolName":" bash ","toolArgs":"{\"command\":\"ls\"}"})",
         "copilot", std::nullopt,
         R"({"tool_name":" bash ","tool_input":{"command":"ls"},"toolName":" bash ","toolArgs":"{\"command\":\"ls\"}"})"},
        {"copilot arguments that are not a JSON object are ignored",
         R"({"tool_input":{"o":1},"toolArgs":"[1,2]"})", "copilot", std::nullopt,
         R"({"tool_input":{"o":1},"toolArgs":"[1,2]"})"},
        {"copilot arguments that are not JSON are ignored", R"({"toolArgs":"rm -rf"})", "copilot", std::nullopt,
         R"({"toolArgs":"rm -rf"})"},
        {"copilot arguments sent as an object",
         R"({"toolName":"bash","toolArgs":{"command":"touch x","description":"Touch"}})", "copilot", std::nullopt,
         R"({"toolName":"bash","toolArgs":{"command":"touch x","description":"Touch"},"tool_name":"bash",)"
         R"("tool_input":{"command":"touch x","description":"Touch"}})"},
        {"copilot's stop reason, trimmed, where none is there",
         R"({"stopReason":" end_turn "})", "copilot", std::nullopt,
         R"({"stopReason":" end_turn ","stop_reason":"end_turn"})"},
        {"copilot keeps a stop reason already there", R"({"stop_reason":"user","stopReason":"end_turn"})", "copilot",
         std::nullopt, R"({"stop_reason":"user","stopReason":"end_turn"})"},
        {"copilot rules need the exact tag", R"({"toolName":"bash","stopReason":"end_turn"})", "Copilot", std::nullopt,
         R"({"toolName":"bash","stopReason":"end_turn"})"},
        {"cline names, id and pre-tool input",
         R"({"hookName":" PreToolUse ","taskId":"t1","preToolUse":{"toolName":"read","parameters":{"path":"/a"}}})",
         "cline", std::nullopt,
         R"({"hookName":" PreToolUse ","taskId":"t1","preToolUse":{"toolName":"read","parameters":{"path":"/a"}},)"
         R"("hook_event_name":"PreToolUse","session_id":"t1","tool_name":"read","tool_input":{"path":"/a"}})"},
        {"cline falls back to the post-tool name, without its parameters",
         R"({"preToolUse":{"toolName":""},"postToolUse":{"toolName":"write","parameters":{"p":1}}})", "cline",
         std::nullopt,
         R"({"preToolUse":{"toolName":""},"postToolUse":{"toolName":"write","parameters":{"p":1}},"tool_name":"write"})"},
        {"cline keeps a tool input already there",
         R"({"tool_input":{"kept":true},"preToolUse":{"toolName":"read","parameters":{"path":"/a"}}})", "cline",
         std::nullopt,
         R"({"tool_input":{"kept":true},"preToolUse":{"toolName":"read","parameters":{"path":"/a"}},"tool_name":"read"})"},
        {"cline keeps a tool name already there", R"({"tool_name":null,"preToolUse":{"toolName":"read"}})", "cline",
         std::nullopt, R"({"tool_name":null,"preToolUse":{"toolName":"read"}})"},
        {"cline hook name only when the event tag left none", R"({"hookName":"Stop"})", "cline", "Notification",
         R"({"hookName":"Stop","hook_event_name":"Notification"})"},
    };
    for (const Case& testCase : cases) {
        // Parsed anew for each case, because foldKeys changes the value it is given.
        JSON payload = json(testCase.payload);
        HookPayloadNormalizer::foldKeys(payload, testCase.sourceTag, testCase.eventTag);
        EXPECT_EQ(payload, json(testCase.expected)) << testCase.name << "\n  got " << payload.dump();
    }
}

// Cline's command-line agent's hooks, as it sends them, fold into the keys the extension's gave.
TEST(HookPayloadNormalizer, foldsTheClineCommandLineAgentsSessionToolClosingTextAndLeadAgent) {
    // Members shared by each payload of the table. taskId names the run and rootSessionId the
    // session, and the folded id must be the session's. parent_agent_id is null, which marks the
    // lead agent, so its agent_id has to go.
    const std::string base =
        R"("taskId":"conv_1798837001028_098x49g","sessionContext":{"rootSessionId":"1798836973251_62an6"},)"
        R"("workspaceRoots":["/work/plainfolder"],"agent_id":"agent_7e644a64","parent_agent_id":null)";
    const std::string folded = R"("session_id":"1798836973251_62an6")";
    struct Case {
        const char* name;
        std::string payload;
        std::string added;  // the keys folding adds, after the payload's own
    };
    // A call's tool_input comes from tool_call.input, where commands is a list, and not from
    // preToolUse.parameters, where the same list is a string. A result gives the tool's name
    // without its input. The closing text keeps its line break, yet a text of blanks adds no
    // last_assistant_message; after an error the error's message takes that place.
    const std::vector<Case> cases = {
        {"a run's start belongs to the session, not its run, and the lead agent is no subagent",
         R"("hookName":"agent_start","taskStart":{"taskMetadata":{}})", R"("hook_event_name":"agent_start",)" + folded},
        {"a call's input as the model gave it, not the parameters made text",
         R"("hookName":"tool_call","tool_call":{"id":"call_1","name":"run_commands","input":{"commands":["echo hi"]}},)"
         R"("preToolUse":{"toolName":"run_commands","parameters":{"commands":"[\"echo hi\"]"}})",
         R"("hook_event_name":"tool_call",)" + folded + R"(,"tool_name":"run_commands","tool_input":{"commands":["echo hi"]})"},
        {"a result's tool by name alone",
         R"("hookName":"tool_result","tool_result":{"id":"call_1","name":"run_commands","input":{"commands":["echo hi"]}},)"
         R"("postToolUse":{"toolName":"run_commands","success":true})",
         R"("hook_event_name":"tool_result",)" + folded + R"(,"tool_name":"run_commands")"},
        {"the turn's reply as written", R"("hookName":"agent_end","turn":{"outputText":"Hello.\n","status":"completed"})",
         R"("hook_event_name":"agent_end",)" + folded + R"(,"last_assistant_message":"Hello.\n")"},
        {"the error that ended the turn",
         R"("hookName":"agent_error","error":{"name":"Error","message":"401 Unauthorized"})",
         R"("hook_event_name":"agent_error",)" + folded + R"(,"last_assistant_message":"401 Unauthorized")"},
        {"a blank reply is none", R"("hookName":"agent_end","turn":{"outputText":"  ","status":"completed"})",
         R"("hook_event_name":"agent_end",)" + folded},
        {"a submitted prompt out of its mode tag",
         R"("hookName":"prompt_submit","userPromptSubmit":{"prompt":"<user_input mode=\"act\">Say hi</user_input>"})",
         R"("hook_event_name":"prompt_submit",)" + folded + R"(,"prompt":"Say hi")"},
    };
    for (const Case& testCase : cases) {
        // The pieces are bare members without braces, so they are joined with commas and wrapped
        // here before parsing.
        JSON payload = json(("{" + base + "," + testCase.payload + "}").c_str());
        // The expected value is built from the payload as it was before folding: it gains the
        // case's added keys and loses agent_id. The copy has to be taken before foldKeys changes
        // the payload.
        JSON expected = payload;
        expected.update(json(("{" + testCase.added + "}").c_str()));
        expected.erase("agent_id");
        HookPayloadNormalizer::foldKeys(payload, "cline", std::nullopt);
        EXPECT_EQ(payload, expected) << testCase.name << "\n  got " << payload.dump();
    }

    // A run without its session's name is known by its own.
    JSON run = json(R"({"hookName":"agent_end","taskId":"conv_2","sessionContext":{}})");
    HookPayloadNormalizer::foldKeys(run, "cline", std::nullopt);
    // The empty default turns a missing session_id into an ordinary mismatch in the test's output.
    EXPECT_EQ(run.value("session_id", ""), "conv_2");
    // A subagent's events are its own.
    JSON subagent = json(R"({"hookName":"agent_start","taskId":"conv_3","agent_id":"agent_2","parent_agent_id":"agent_1"})");
    // parent_agent_id holds a text here and not null, so agent_id must survive the folding.
    HookPayloadNormalizer::foldKeys(subagent, "cline", std::nullopt);
    EXPECT_EQ(subagent.value("agent_id", ""), "agent_2");
}

// Copilot's arguments may be a text that holds JSON, and folding parses it into tool_input, one
// level below the top of the payload. 511 levels of arguments make a payload of 512 and are
// folded; 512 would make 513, so they stay as text and no tool_input appears.
TEST(HookPayloadNormalizer, keepsCopilotArgumentsOnlyWhileTheAppCanReadThePayload) {
    // Arguments `levels` deep end up one level deeper inside the payload.
    const auto argumentsOfDepth = [](std::size_t levels) {
        // The object is the first level and levels - 1 arrays follow inside it, so 3 gives
        // {"a":[[]]}. levels must be at least 1, since the subtraction is unsigned.
        return "{\"a\":" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
    };
    for (const auto& [levels, folded] : std::vector<std::pair<std::size_t, bool>>{{511, true}, {512, false}}) {
        JSON payload = {{"toolArgs", argumentsOfDepth(levels)}};
        HookPayloadNormalizer::foldKeys(payload, "copilot", std::nullopt);
        EXPECT_EQ(payload.contains("tool_input"), folded) << levels;
        // Holds on both sides of the limit: the folded payload is just shallow enough, and
        // arguments left as text add no depth.
        EXPECT_EQ(JSONReading::parse(payload.dump()).has_value(), true) << levels;
    }
}

// The source tag goes into the id untrimmed, so " codex" gives " codex-ppid-4242" with its leading
// space. Trimming matters just for deciding whether a source was named: a tag of blanks counts as
// none.
TEST(HookPayloadNormalizer, makesUpASessionIdOnlyForANamedSourceWithoutOne) {
    struct Case {
        const char* payload;
        std::optional<std::string> sourceTag;
        // None means that no id is made up, either because no source is named or because the
        // payload already has a session_id member, be it empty or null.
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {R"({})", "codex", "codex-ppid-4242"},
        {R"({})", " codex", " codex-ppid-4242"},
        {R"({})", " \t", std::nullopt},
        {R"({})", std::nullopt, std::nullopt},
        {R"({"session_id":""})", "codex", std::nullopt},
        {R"({"session_id":null})", "codex", std::nullopt},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(HookPayloadNormalizer::fallbackSessionId(json(testCase.payload), testCase.sourceTag, 4242),
                  testCase.expected)
            << testCase.payload << " / " << testCase.sourceTag.value_or("<none>");
    }
    // One space is enough to count as a session id here, while an empty text and a number are not.
    // Together with the table above, a payload with an empty session_id neither has an id nor gets
    // one made up.
    EXPECT_TRUE(HookPayloadNormalizer::hasSessionId(json(R"({"session_id":" "})")));
    EXPECT_FALSE(HookPayloadNormalizer::hasSessionId(json(R"({"session_id":""})")));
    EXPECT_FALSE(HookPayloadNormalizer::hasSessionId(json(R"({"session_id":12})")));
}

// The decision takes both the agent's raw event name and the common one. BeforeTool paired with
// PreToolUse is a permission for Gemini, while PreToolUse is none for Claude. The raw name
// afterAgentThought makes a question although its common name is not Notification.
TEST(BlockingDecision, blocksOnPermissionsAndQuestions) {
    struct Case {
        const char* name;
        const char* payload;
        std::optional<std::string> sourceTag;
        // The source that was settled on, which may be known without a tag: with none on the
        // command line, google-antigravity still puts the event in the Gemini family.
        std::optional<std::string> effectiveSource;
        const char* eventName;
        const char* normalizedEventName;
        // The first value in the braces stands for the Gemini family, the second for a permission,
        // the third for a question and the fifth for a call Gemini runs without asking. Values
        // left out of the braces take their defaults.
        BlockingDecision expected;
    };
    // read_file sets the fifth value for gemini but not for google-antigravity, and not in
    // AfterTool, where there is nothing to hold. A question must be text: an empty one counts, the
    // number 1 does not. Gemini's ToolPermission notice carries a question and still waits for
    // nothing, and Kimi's permission request does not wait either, though the same event from
    // Claude does.
    const std::vector<Case> cases = {
        {"a permission request", "{}", "claude", "claude", "PermissionRequest", "PermissionRequest",
         {false, true, false}},
        {"a Claude pre-tool hook does not block", "{}", "claude", "claude", "PreToolUse", "PreToolUse",
         {false, false, false}},
        {"a Gemini pre-tool hook is a permission", "{}", "gemini", "gemini", "BeforeTool", "PreToolUse",
         {true, true, false}},
        {"Gemini family from the process chain", "{}", std::nullopt, "google-antigravity", "PreToolUse",
         "PreToolUse", {true, true, false}},
        {"a Gemini read-only call is a permission Gemini runs without asking", R"({"tool_name":"read_file"})",
         "gemini", "gemini", "BeforeTool", "PreToolUse", {true, true, false, false, true}},
        {"a Gemini shell call may be held", R"({"tool_name":"run_shell_command"})", "gemini", "gemini",
         "BeforeTool", "PreToolUse", {true, true, false, false, false}},
        {"a Gemini hand-off to a subagent is a permission Gemini runs without asking",
         R"({"tool_name":"invoke_agent","tool_input":{"agent_name":"codebase_investigator","prompt":"Map it"}})",
         "gemini", "gemini", "BeforeTool", "PreToolUse", {true, true, false, false, true}},
        {"Gemini's notice of its own dialog waits for nothing, whatever it carries",
         R"({"notification_type":"ToolPermission","question":"Allow?"})", "gemini", "gemini", "Notification",
         "Notification", {true, false, false}},
        {"Kimi's notice of its ask waits for nothing", "{}", "kimi", "kimi", "PermissionRequest", "PermissionRequest",
         {false, false, false}},
        {"Google Antigravity's read-only call may be held", R"({"tool_name":"read_file"})", "google-antigravity",
         "google-antigravity", "PreToolUse", "PreToolUse", {true, true, false, false, false}},
        {"a Gemini read-only tool named in another event is nothing held", R"({"tool_name":"read_file"})",
         "gemini", "gemini", "AfterTool", "PostToolUse", {true, false, false, false, false}},
        {"a notification with an empty question", R"({"question":""})", "claude", "claude", "Notification",
         "Notification", {false, false, true}},
        {"a notification without a question", "{}", "claude", "claude", "Notification", "Notification",
         {false, false, false}},
        {"a question that is not text", R"({"question":1})", "claude", "claude", "Notification", "Notification",
         {false, false, false}},
        {"the raw thought event asks whatever it maps to", R"({"question":"Go on?"})", "cursor", "cursor",
         "afterAgentThought", "AfterAgentThought", {false, false, true}},
        {"a numeric event name never blocks", R"({"question":"q"})", "claude", "claude", "", "",
         {false, false, false}},
    };
    for (const Case& testCase : cases) {
        const BlockingDecision decision =
            BlockingDecision::decide(json(testCase.payload), testCase.sourceTag, testCase.effectiveSource,
                                     testCase.eventName, testCase.normalizedEventName);
        EXPECT_EQ(decision, testCase.expected) << testCase.name;
        // Being in the Gemini family is not enough to block: the AfterTool case has the first
        // value set and neither a permission nor a question, so isBlocking() must be false.
        EXPECT_EQ(decision.isBlocking(), testCase.expected.isPermission || testCase.expected.isQuestion)
            << testCase.name;
    }
}

// Events that do not block share one set of limits, whether or not they come from Gemini. A
// permission or a question moves them to the larger set.
TEST(ExchangeLimits, waitLongOnlyForBlockingEvents) {
    const ExchangeLimits plain = ExchangeLimits::forEvent({false, false, false});
    EXPECT_EQ(plain, (ExchangeLimits{0, 1000, 1, 1, 4}));
    EXPECT_EQ(ExchangeLimits::forEvent({true, false, false}), plain);
    EXPECT_EQ(ExchangeLimits::forEvent({false, true, false}), (ExchangeLimits{0, 3000, 86400, 86400, 8}));
    // A Gemini question gets the same limits as a permission from another agent, so the special
    // values below belong to Gemini permissions and not to Gemini as such.
    EXPECT_EQ(ExchangeLimits::forEvent({true, false, true}), (ExchangeLimits{0, 3000, 86400, 86400, 8}));
    // Differs from the other blocking events in two places: the first value is 250 instead of 0,
    // and the fourth is 86340, which is 60 less than 86400.
    EXPECT_EQ(ExchangeLimits::forEvent({true, true, false}), (ExchangeLimits{250, 3000, 86400, 86340, 8}));
    // A call Gemini runs without asking connects at once; the app's answer still decides.
    EXPECT_EQ(ExchangeLimits::forEvent({true, true, false, false, true}), (ExchangeLimits{0, 3000, 86400, 86340, 8}));
}

// Deny is the result whenever no allow can be read. In a JSON object just
// hookSpecificOutput.decision.behavior counts, and it must be text: the value true, a decision
// that is itself a text, or a decision outside hookSpecificOutput all end in deny.
TEST(GeminiReply, decidesAllowOnlyForAnAllowingBehavior) {
    struct Case {
        std::string response;
        // A view does not own its text; the cases point it at the constants of GeminiReply and not
        // at temporaries.
        std::string_view expected;
    };
    // The text search wants the behavior without a space after the colon: "behavior":"allow" is
    // found within an array or among noise, but "behavior": "allow" is not. In the last case the
    // byte 0xff makes the text invalid UTF-8, and then the allowing words in it do not count.
    const std::vector<Case> cases = {
        {R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"allow"}}})",
         GeminiReply::allow},
        {R"({"hookSpecificOutput":{"decision":{"behavior":"always","updatedPermissions":[]}}})", GeminiReply::allow},
        {R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"deny"}}})",
         GeminiReply::deny},
        {"{}", GeminiReply::deny},
        {R"({"hookSpecificOutput":{"decision":"allow"}})", GeminiReply::deny},
        {R"({"hookSpecificOutput":{"decision":{"behavior":true}}})", GeminiReply::deny},
        {R"({"decision":{"behavior":"allow"}})", GeminiReply::deny},
        // Not a JSON object: judged by the text.
        {R"(garbage "behavior":"always" garbage)", GeminiReply::allow},
        {R"([{"behavior":"allow"}])", GeminiReply::allow},
        {R"("behavior": "allow")", GeminiReply::deny},
        {std::string(R"("behavior":"allow")") + "\xff", GeminiReply::deny},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(GeminiReply::form(testCase.response), testCase.expected) << testCase.response;
    }
}

// The word after an option is its value whatever it looks like. In --source --event Stop the
// source becomes "--event", and that same word is still found as an option, so the event is Stop.
TEST(BridgeCommandLine, takesTheValueAfterTheFirstOccurrenceOfEachOption) {
    struct Case {
        std::vector<std::string> arguments;
        // Holds the source, the event and a flag. The flag is false for the program name alone and
        // true in the cases with further words.
        BridgeCommandLine expected;
    };
    // An empty value is a value: --source "" --source claude gives the empty text, since the first
    // occurrence decides. An option at the very end has nothing after it and stays none, as does
    // --source in the last case, although its word is also taken as the event.
    const std::vector<Case> cases = {
        {{"torvel-bridge"}, {std::nullopt, std::nullopt, false}},
        {{"torvel-bridge", "--source", "codex", "--event", "Stop"}, {"codex", "Stop", true}},
        {{"torvel-bridge", "--event", "Stop", "--source"}, {std::nullopt, "Stop", true}},
        {{"torvel-bridge", "--source", "", "--source", "claude"}, {"", std::nullopt, true}},
        {{"torvel-bridge", "--source", "--event", "Stop"}, {"--event", "Stop", true}},
        {{"torvel-bridge", "extra", "--event", "--source"}, {std::nullopt, "--source", true}},
    };
    for (const Case& testCase : cases) {
        // The cases have no names, so the printed argument list is what tells them apart when one
        // fails.
        EXPECT_EQ(BridgeCommandLine::parse(testCase.arguments), testCase.expected)
            << ::testing::PrintToString(testCase.arguments);
    }
}
