/*
 * Checks how the JSON lines of a rollout are folded into a model name and a short list of chat
 * messages. Small builders produce single records, rollout() joins them into a file's text, and
 * said() reduces the result to pairs that are easy to compare. Most cases pass text straight to
 * fromRolloutText; the last test goes through a real file to cover reading from its end.
 */
#include "TorvelCore/Codex/CodexRolloutConversation.h"

#include "Support/TemporaryFolder.h"
#include "TorvelCoreTests/Transcripts/CompactionRecords.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

using Lines = std::vector<std::string>;
namespace records = torvel::testing::CompactionRecords;
using Said = std::vector<std::pair<bool, std::string>>;

// Each record gets its own line feed, the last one too, as in a JSON Lines file.
std::string rollout(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Keeps only the speaker and the text, with true for the user, so other fields of a message cannot
// make a comparison fail.
Said said(const CodexRolloutConversation::Conversation& conversation) {
    Said out;
    for (const ChatMessage& message : conversation.second) out.emplace_back(message.isUser, message.text);
    return out;
}

// The spaces around the model name are deliberate: the expected value is "gpt-5", so the name has
// to be trimmed.
const std::string sessionMeta = R"({"type":"session_meta","payload":{"model":" gpt-5 "}})";
const std::string turnContext = R"({"type":"turn_context","payload":{"model":"gpt-5-codex"}})";
// The text is pasted into the JSON unescaped, here and in the builders below, so it must not
// contain a double quote or a backslash.
std::string eventUser(const std::string& text) { return R"({"type":"event_msg","payload":{"type":"user_message","message":")" + text + R"("}})"; }
std::string eventAgent(const std::string& text) { return R"({"type":"event_msg","payload":{"type":"agent_message","message":")" + text + R"("}})"; }
std::string responseUser(const std::string& text) {
    return R"({"type":"response_item","payload":{"role":"user","content":[{"type":"input_text","text":")" + text + R"("}]}})";
}
std::string responseAssistant(const std::string& text) {
    return R"({"type":"response_item","payload":{"role":"assistant","content":[{"type":"output_text","text":")" + text + R"("}]}})";
}

} // namespace

TEST(CodexRolloutConversation, foldsEachTurnOnceAndHidesWhatTheHarnessInjected) {
    struct Case {
        const char* name;
        Lines lines;
        std::optional<std::string> model;
        Said messages;
    };
    // In the first case five records become two messages: the event's user text replaces the
    // response's copy, and the repeated answer counts once. Response users are used only when no
    // event supplies one. The harness's kinds pair with the content items by position, so
    // "system.context" hides "injected" and "user.text" keeps "mine".
    const std::vector<Case> cases = {
        {"event users beat response users; one answer is not doubled",
         {sessionMeta, responseUser("fix it"), eventUser("fix it"), responseAssistant("done"), responseAssistant("done")},
         "gpt-5", Said{{true, "fix it"}, {false, "done"}}},
        {"the turn's model beats the session's", {sessionMeta, turnContext, eventUser("go")}, "gpt-5-codex", Said{{true, "go"}}},
        {"injected context is hidden",
         {eventUser("<environment_context>cwd</environment_context>"), eventUser("real"), eventAgent("ok")}, std::nullopt,
         Said{{true, "real"}, {false, "ok"}}},
        {"response users when no event names one",
         {responseUser("<user_instructions>be nice</user_instructions>"), responseUser("typed"), eventAgent("sure")},
         std::nullopt, Said{{true, "typed"}, {false, "sure"}}},
        {"the harness's kinds decide",
         {R"({"type":"response_item","payload":{"role":"user","content":[{"type":"input_text","text":"injected"},)"
          R"({"type":"input_text","text":"mine"}],"internal_chat_message_metadata_passthrough":)"
          R"({"content_item_kinds":["system.context","user.text"]}}})"},
         std::nullopt, Said{{true, "mine"}}},
        {"a completed item of the user", {R"({"type":"event_msg","payload":{"type":"item_completed","item":)"
                                          R"({"type":"UserMessage","content":[{"type":"text","text":""},{"type":"text","text":"hello"}]}}})"},
         std::nullopt, Said{{true, "hello"}}},
        {"a kind other than plain is skipped",
         {R"({"type":"event_msg","payload":{"type":"user_message","message":"x","kind":"review"}})"}, std::nullopt, Said{}},
        {"bad lines are passed over", {"not json", R"({"type":"event_msg","payload":"text"})", "[1]", eventUser("kept")},
         std::nullopt, Said{{true, "kept"}}},
    };
    for (const Case& c : cases) {
        const CodexRolloutConversation::Conversation result = CodexRolloutConversation::fromRolloutText(rollout(c.lines));
        EXPECT_EQ(result.first, c.model) << c.name;
        EXPECT_EQ(said(result), c.messages) << c.name;
    }

    Lines many;
    // Twelve messages, m0 to m11, against a limit of ten: the two oldest fall away and m2 comes
    // first.
    for (int index = 0; index < 12; ++index) many.push_back(eventUser("m" + std::to_string(index)));
    const Said last = said(CodexRolloutConversation::fromRolloutText(rollout(many)));
    ASSERT_EQ(last.size(), 10u);
    EXPECT_EQ(last.front().second, "m2");
}

TEST(CodexRolloutConversation, theSummaryOfACompactionIsNothingTheAgentSaid) {
    // The three records stay together in this order and are placed once inside a turn and once
    // after its answer. Neither place may add a message or lose the real answer.
    const Lines compaction = {records::codexCompactionOutput, records::codexCompacted, records::codexCompactionCompleted};
    Lines midTurn = {eventUser("say hi")};
    midTurn.insert(midTurn.end(), compaction.begin(), compaction.end());
    midTurn.push_back(responseAssistant("Done from stand-in."));
    EXPECT_EQ(said(CodexRolloutConversation::fromRolloutText(rollout(midTurn))),
              (Said{{true, "say hi"}, {false, "Done from stand-in."}}));

    Lines betweenTurns = {eventUser("say hi"), responseAssistant("Done from stand-in.")};
    betweenTurns.insert(betweenTurns.end(), compaction.begin(), compaction.end());
    EXPECT_EQ(said(CodexRolloutConversation::fromRolloutText(rollout(betweenTurns))),
              (Said{{true, "say hi"}, {false, "Done from stand-in."}}));
}

TEST(CodexRolloutConversation, readsTheTailOfTheRolloutFile) {
    const torvel::testing::TemporaryFolder folder("torvel-rollout");
    // One record of over 300,000 characters pushes "too early" out of the part that is read. It is
    // a token count, so it adds no message itself, and the turn context comes after it so that the
    // model is still found.
    const std::string filler = R"({"type":"event_msg","payload":{"type":"token_count","text":")" + std::string(300'000, 'x') + "\"}}";
    const std::string path = folder.write("rollout.jsonl", rollout({eventUser("too early"), filler, turnContext, eventUser("latest")}));
    const CodexRolloutConversation::Conversation result = CodexRolloutConversation::readRecentFromCodexTranscript(path);
    EXPECT_EQ(result.first, "gpt-5-codex");
    EXPECT_EQ(said(result), (Said{{true, "latest"}}));
    // A missing file gives an empty conversation, not an error.
    EXPECT_TRUE(CodexRolloutConversation::readRecentFromCodexTranscript(folder.file("missing")).second.empty());
}
