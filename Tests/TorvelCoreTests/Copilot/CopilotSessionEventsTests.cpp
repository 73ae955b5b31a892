#include "TorvelCore/Copilot/CopilotSessionEvents.h"
#include "TorvelCore/Copilot/CopilotTurnEnd.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace torvel;

namespace {

// One turn of today's Copilot CLI as its log holds it, line by line: the model chosen at the start
// and changed by the user, a tool call, a subagent's message and the reply.
const std::vector<std::string> todaysTurn = {
    R"({"type":"session.start","data":{"sessionId":"s1","selectedModel":"gpt-5-mini","context":{"cwd":"/work/app"}}})",
    R"({"type":"session.model_change","data":{"newModel":"claude-sonnet-4.5","previousModel":"gpt-5-mini"}})",
    R"({"type":"user.message","data":{"content":"Touch the file"}})",
    R"({"type":"assistant.message","data":{"model":"claude-sonnet-4.5","content":"","toolRequests":[{"toolCallId":"c1","name":"bash"}]}})",
    R"({"type":"assistant.message","agentId":"sub-1","data":{"model":"claude-haiku-4.5","content":"the subagent's words"}})",
    R"({"type":"session.usage_record","data":{"usage":{"model":"claude-haiku-4.5"}}})",
    R"({"type":"assistant.message","data":{"model":"claude-sonnet-4.5","content":"All done here."}})",
    R"({"type":"assistant.turn_end","data":{"turnId":"0"}})",
};

std::string lines(std::size_t count, const std::vector<std::string>& from = todaysTurn) {
    std::string text;
    for (std::size_t index = 0; index < count; ++index) text += from[index] + "\n";
    return text;
}

using Messages = std::vector<std::pair<bool, std::string>>;

Messages messagesOf(const RecentTranscript& recent) {
    Messages messages;
    for (const ChatMessage& message : recent.messages) messages.emplace_back(message.isUser, message.text);
    return messages;
}

} // namespace

TEST(CopilotSessionEvents, todaysLogNamesTheModelTheMainAgentRunsAndTheTurnsReply) {
    struct Case {
        std::size_t lineCount;
        std::string next;
        std::optional<std::string> model;
        std::optional<std::string> reply;
        Messages messages;
    };
    const Case cases[] = {
        {1, "", "gpt-5-mini", std::nullopt, {}},
        {2, "", "claude-sonnet-4.5", std::nullopt, {}},
        {5, "", "claude-sonnet-4.5", std::nullopt, {{true, "Touch the file"}}},
        {8, "", "claude-sonnet-4.5", "All done here.", {{true, "Touch the file"}, {false, "All done here."}}},
        // A later prompt starts a turn that has no reply yet.
        {8, R"({"type":"user.message","data":{"content":"And now?"}})", "claude-sonnet-4.5", std::nullopt,
         {{true, "Touch the file"}, {false, "All done here."}, {true, "And now?"}}},
    };
    for (const Case& c : cases) {
        const torvel::testing::TemporaryFolder folder("torvel-copilot-log");
        const std::string log = folder.write("s1/events.jsonl", lines(c.lineCount) + (c.next.empty() ? "" : c.next + "\n"));
        const RecentTranscript recent = CopilotSessionEvents::readRecentFromCopilotTranscript(log);
        EXPECT_EQ(recent.model, c.model) << c.lineCount << " lines";
        EXPECT_EQ(messagesOf(recent), c.messages) << c.lineCount << " lines";
        EXPECT_EQ(CopilotSessionEvents::readTurnReply(log), c.reply) << c.lineCount << " lines";
    }
}

TEST(CopilotSessionEvents, aTurnEndTakesItsReplyOnlyFromItsOwnSessionsLog) {
    const torvel::testing::TemporaryFolder folder("torvel-copilot-stop");
    const std::string own = folder.write("session-state/s1/events.jsonl", lines(todaysTurn.size()));
    const std::string other = folder.write("session-state/s2/events.jsonl", lines(todaysTurn.size()));
    const std::string unanswered = folder.write("session-state/s3/events.jsonl", lines(3));
    const std::string notALog = folder.write("session-state/s1/workspace.yaml", lines(todaysTurn.size()));
    const std::string climbing = folder.write("session-state/events.jsonl", lines(todaysTurn.size()));
    // The turn end as the bridge sends Copilot's "agentStop".
    const auto stop = [](const std::string& session, const std::string& log, const std::string& extra = "") {
        return R"({"hook_event_name":"agentStop","session_id":")" + session + R"(","_source":"copilot","cwd":"/work/app",)"
               R"("transcript_path":")" + log + R"(","stopReason":"end_turn","stop_reason":"end_turn")" + extra + "}";
    };
    struct Case {
        const char* name;
        std::string payload;
        std::optional<std::string> reply;
    };
    const Case cases[] = {
        {"its own log", stop("s1", own), "All done here."},
        {"another session's log", stop("s1", other), std::nullopt},
        {"a turn without a reply", stop("s3", unanswered), std::nullopt},
        {"a file that is no session log", stop("s1", notALog), std::nullopt},
        {"a session id that climbs out of its folder", stop("..", climbing), std::nullopt},
        {"a reply already there", stop("s1", own, R"(,"last_assistant_message":"Said so.")"), std::nullopt},
        {"a remote host's session", stop("s1", own, R"(,"_remote_host_id":"h1")"), std::nullopt},
        {"another agent's turn end",
         R"({"hook_event_name":"Stop","session_id":"s1","_source":"claude","transcript_path":")" + own + R"("})",
         std::nullopt},
        {"another event", R"({"hook_event_name":"userPromptSubmitted","session_id":"s1","_source":"copilot",)"
                          R"("transcript_path":")" + own + R"("})",
         std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<HookEvent> event = HookEvent::make(c.payload);
        ASSERT_TRUE(event) << c.name;
        const std::optional<HookEvent> replied = CopilotTurnEnd::withReply(*event);
        EXPECT_EQ(replied ? replied->string("last_assistant_message") : std::nullopt, c.reply) << c.name;
        if (!replied) continue;
        JSON expected = event->rawJSON;
        expected["last_assistant_message"] = *c.reply;
        EXPECT_EQ(replied->rawJSON, expected) << c.name << ": the rest of the payload stays";
    }
}
