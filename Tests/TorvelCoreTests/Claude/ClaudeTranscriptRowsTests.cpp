/*
 * Feeds JSONL transcript text to ClaudeTranscriptRows and compares the model name and chat
 * messages it gets back. The small builders write one user or assistant row each, and said()
 * reduces the parsed messages to pairs that a table can hold. The table test passes text straight
 * to parseTranscriptTailRows. The file test goes through readRecentFromTranscript, which takes a
 * path and has to choose how much of the file's end to read.
 */
#include "TorvelCore/Claude/ClaudeTranscriptRows.h"

#include "Support/TemporaryFolder.h"
#include "TorvelCoreTests/Claude/TaskNotificationRecords.h"
#include "TorvelCoreTests/Transcripts/CompactionRecords.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

using Said = std::vector<std::pair<bool, std::string>>;
namespace records = torvel::testing::CompactionRecords;
namespace report = torvel::testing::TaskNotificationRecords;

// Keeps only the side and the text of each message, so the tables need not spell out the other
// fields of ChatMessage.
Said said(const ClaudeTranscriptRows::Conversation& conversation) {
    Said out;
    for (const ChatMessage& message : conversation.second) out.emplace_back(message.isUser, message.text);
    return out;
}

// The text goes between the JSON quotes unescaped, so a caller must escape it first: "\\n" in C++
// source reaches the parser as backslash and n, which JSON reads as a newline.
std::string user(const std::string& text) {
    return R"({"type":"user","message":{"role":"user","content":")" + text + R"("}})";
}
// The tool_use item comes before the text item, so each row built here also checks that a list
// item without text is stepped over.
std::string assistant(const std::string& text, const std::string& model = "claude-opus") {
    return R"({"type":"assistant","message":{"role":"assistant","model":")" + model +
           R"(","content":[{"type":"tool_use","id":"x"},{"type":"text","text":")" + text + R"("}]}})";
}

} // namespace

TEST(ClaudeTranscriptRows, readsTheConversationAndTheLastRealModel) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> model;
        Said messages;
    };
    // A placeholder model costs the row only its model: " <synthetic> " is passed over, spaces and
    // all, and claude-x from the row before stands, yet message "b" is kept. Thinking stands in
    // when a row has no content, but not when its content is a list without text, so "t" is
    // dropped. A line that is not JSON, or is JSON but no object, is skipped without failing the
    // rest.
    const std::vector<Case> cases = {
        {"a turn", user("  fix it \\n") + "\n" + assistant("done") + "\n", "claude-opus", Said{{true, "fix it"}, {false, "done"}}},
        {"a placeholder model is passed over", assistant("a", "claude-x") + "\n" + assistant("b", " <synthetic> ") + "\n",
         "claude-x", Said{{false, "a"}, {false, "b"}}},
        {"meta rows and mechanical text are left out",
         R"({"type":"user","isMeta":true,"message":{"role":"user","content":"hidden"}})" "\n" +
             user("<command-name>/clear</command-name>") + "\n" + user("kept") + "\n",
         std::nullopt, Said{{true, "kept"}}},
        {"the summary a compaction leaves is no message",
         user("hi there") + "\n" + assistant("Hello") + "\n" + records::claudeBoundary + "\n" +
             records::claudeSummary + "\n" + records::claudeCommandCaveat + "\n" +
             records::claudeCommand + "\n" + records::claudeCommandOutput + "\n",
         "claude-opus", Said{{true, "hi there"}, {false, "Hello"}}},
        {"a background agent's report and other prompts no person wrote are no messages",
         report::humanPrompt + "\n" + report::metaReminder + "\n" +
             report::notification + "\n" +
             R"({"type":"user","origin":{"kind":"scheduled"},"message":{"role":"user","content":"check the build"}})" "\n" +
             user("[10:04] <wake>check</wake>") + "\n" + report::reply + "\n",
         "claude-opus-5-6", Said{{true, "Please delegate the command now"}, {false, "Reply 111 from the stand-in."}}},
        {"the user's request inside its tags", user("ctx <USER_REQUEST> the ask </USER_REQUEST> tail") + "\n", std::nullopt,
         Said{{true, "the ask"}}},
        {"thinking when there is no content",
         R"({"type":"planner_response","message":{"role":"planner_response","thinking":" plan "}})" "\n", std::nullopt,
         Said{{false, "plan"}}},
        {"a list without text gives nothing",
         R"({"type":"assistant","message":{"role":"assistant","content":[{"type":"tool_use"}],"thinking":"t"}})" "\n",
         std::nullopt, Said{}},
        {"other roles and bad lines", R"({"type":"system","content":"x"})" "\nnot json\n[1]\n", std::nullopt, Said{}},
    };
    for (const Case& c : cases) {
        const ClaudeTranscriptRows::Conversation result = ClaudeTranscriptRows::parseTranscriptTailRows(c.text);
        EXPECT_EQ(result.first, c.model) << c.name;
        EXPECT_EQ(said(result), c.messages) << c.name;
    }
}

// Thirteen rows carry text, m0 to m11 and then "latest". The newest ten are m3 to m11, which makes
// nine, and "latest", so the front must be m3 and the order stays oldest first.
TEST(ClaudeTranscriptRows, growsTheTailUntilTenMessagesAreFound) {
    const torvel::testing::TemporaryFolder folder("torvel-claude-rows");
    std::string text;
    for (int index = 0; index < 12; ++index) text += user("m" + std::to_string(index)) + "\n";
    // Half a megabyte of tool output pushes the early messages out of the first window.
    const std::string output = R"({"type":"user","message":{"role":"user","content":[{"type":"tool_result"}]},"pad":")" +
                               std::string(150'000, 'x') + "\"}\n";
    // Three rows of just over 150,000 bytes each lie between m11 and "latest". They are user rows
    // whose only item is a tool result, so they fill the window without adding a message.
    for (int index = 0; index < 3; ++index) text += output;
    text += assistant("latest") + "\n";
    const ClaudeTranscriptRows::Conversation result = ClaudeTranscriptRows::readRecentFromTranscript(folder.write("t.jsonl", text));
    ASSERT_EQ(result.second.size(), 10u);
    EXPECT_EQ(result.second.front().text, "m3");
    EXPECT_EQ(result.second.back().text, "latest");
    // An empty file and a path with no file behind it both give an empty list rather than an
    // error.
    EXPECT_TRUE(ClaudeTranscriptRows::readRecentFromTranscript(folder.write("empty.jsonl", "")).second.empty());
    EXPECT_TRUE(ClaudeTranscriptRows::readRecentFromTranscript(folder.file("missing.jsonl")).second.empty());
}
