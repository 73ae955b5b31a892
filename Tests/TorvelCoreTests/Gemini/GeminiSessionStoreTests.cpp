// Gemini CLI's chat files as version 0.72 writes them: JSON Lines that grow with the chat.
#include "TorvelCore/Gemini/GeminiSessionStore.h"
#include "TorvelCore/Transcripts/AgentTranscripts.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

using Messages = std::vector<std::pair<bool, std::string>>;

// A one-prompt chat as Gemini CLI 0.72 wrote it (texts shortened): its facts, the context it
// sends ahead of the prompt, the prompt, the reply, and the "$set" lines after each message.
const std::string oneTurnChat =
    R"({"sessionId":"d089e5c1-48ed-4d4d-b587-25f8a421ca52","projectHash":"1de9b592","startTime":"2027-01-01T15:26:54.550Z","lastUpdated":"2027-01-01T15:26:54.550Z","kind":"main"})" "\n"
    R"({"id":"d04923d3","timestamp":"2027-01-01T15:26:54.551Z","type":"user","content":[{"text":"<session_context>\nThis is the Gemini CLI.\n</session_context>"}]})" "\n"
    R"({"$set":{"lastUpdated":"2027-01-01T15:26:54.552Z"}})" "\n"
    R"({"id":"f1356a4a","timestamp":"2027-01-01T15:26:54.572Z","type":"user","content":[{"text":"Say done."}]})" "\n"
    R"({"$set":{"lastUpdated":"2027-01-01T15:26:54.572Z"}})" "\n"
    R"({"id":"c2355df1","timestamp":"2027-01-01T15:26:54.628Z","type":"gemini","content":"Done.","thoughts":[],"tokens":{"input":3,"output":1,"total":4},"model":"gemini-2.5-flash"})" "\n"
    R"({"$set":{"lastUpdated":"2027-01-01T15:26:54.628Z"}})" "\n";

// Keeps the side and the text of each message, so a whole chat can be compared with one literal.
Messages messagesOf(const GeminiTranscript& transcript) {
    Messages lines;
    for (const ChatMessage& message : transcript.messages) lines.emplace_back(message.isUser, message.text);
    return lines;
}

// Ends in the first eight characters of the session's id. The name without ".jsonl" also serves as
// the id when the first line gives none.
const std::string chatName = "session-2027-01-01T15-26-d089e5c1.jsonl";

} // namespace

// Each case appends lines to the same one-turn chat and reads the result, so what is expected is
// the effect of those lines on a known start.
TEST(GeminiSessionStore, readsAJSONLinesChatForItsSessionItsReplysModelAndItsMessages) {
    struct Case {
        const char* name;
        // Comes after the last line break of the one-turn chat, so it has to begin with a new
        // record.
        std::string appended;
        std::string sessionId;
        // Empty when none of the replies that remain names a model.
        std::optional<std::string> model;
        Messages messages;
    };
    const std::string sessionId = "d089e5c1-48ed-4d4d-b587-25f8a421ca52";
    // The chat has two user lines, but the one holding the <session_context> block is not counted
    // as a message.
    const Messages oneTurn{{true, "Say done."}, {false, "Done."}};
    // Used both by the rewind that takes it back and by the case where it follows unreadable
    // lines. It shows as well that a record needs no timestamp.
    const std::string secondTurn =
        R"({"id":"u2","type":"user","content":[{"text":"And again?"}]})" "\n"
        R"({"id":"g2","type":"gemini","content":"Again.","model":"gemini-2.5-pro"})" "\n";
    const Case cases[] = {
        {"as written", "", sessionId, "gemini-2.5-flash", oneTurn},
        {"a reply written again under its id keeps its place",
         R"({"id":"c2355df1","type":"gemini","content":"Done, and counted.","model":"gemini-2.5-pro"})" "\n", sessionId,
         "gemini-2.5-pro", {{true, "Say done."}, {false, "Done, and counted."}}},
        {"a reply of tool calls alone names the model and adds no message",
         R"({"id":"g2","type":"gemini","content":"","toolCalls":[{"id":"t1","name":"ls"}],"model":"gemini-2.5-pro"})" "\n",
         sessionId, "gemini-2.5-pro", oneTurn},
        {"a rewind drops its message and every later one", secondTurn + R"({"$rewindTo":"u2"})" "\n", sessionId,
         "gemini-2.5-flash", oneTurn},
        {"a rewind to a message the file does not hold drops them all", R"({"$rewindTo":"before-the-window"})" "\n",
         sessionId, std::nullopt, {}},
        {"a later \"$set\" renames the chat", R"({"$set":{"sessionId":"resumed-7"}})" "\n", "resumed-7",
         "gemini-2.5-flash", oneTurn},
        {"notices are no conversation",
         R"({"id":"i1","type":"info","content":"Update available"})" "\n"
         R"({"id":"e1","type":"error","content":"Quota exceeded","model":"other"})" "\n",
         sessionId, "gemini-2.5-flash", oneTurn},
        {"half a surrogate pair that Gemini's cut left is read as a replacement",
         R"({"id":"g2","type":"gemini","content":"Cut \ud83d","model":"gemini-2.5-pro"})" "\n", sessionId,
         "gemini-2.5-pro", {{true, "Say done."}, {false, "Done."}, {false, "Cut \xEF\xBF\xBD"}}},
        {"a line that is not UTF-8 or not an object costs only itself",
         "{\"id\":\"u2\",\"type\":\"user\",\"content\":[{\"text\":\"bad \xFF byte\"}]}\n[1,2]\n42\nnot json\n" + secondTurn +
             R"({"id":"g3","type":"gemi)",
         sessionId, "gemini-2.5-pro", {{true, "Say done."}, {false, "Done."}, {true, "And again?"}, {false, "Again."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, as they write under the same file name.
        const torvel::testing::TemporaryFolder folder("torvel-gemini-chat");
        const GeminiTranscript read = GeminiSessionStore::readRecentFromGeminiTranscript(folder.write(chatName, oneTurnChat + c.appended));
        EXPECT_EQ(read.sessionId, c.sessionId);
        // Compares optionals, so a model that is missing has to be absent and not an empty string.
        EXPECT_EQ(read.model, c.model);
        EXPECT_EQ(messagesOf(read), c.messages);
    }
}

// A long file is read in two places: its first line for the session's id, and a window of
// tailWindowBytes at its end for messages and model. Whatever lies between is not seen.
TEST(GeminiSessionStore, readsALongChatsFirstLineAndItsEndOnly) {
    const torvel::testing::TemporaryFolder folder("torvel-gemini-chat");
    std::string chat = oneTurnChat;
    // An early prompt that outgrows the window read at the end, then twelve short messages.
    chat += R"({"id":"big","type":"user","content":[{"text":")" + std::string(AgentTranscripts::tailWindowBytes, 'x') + "\"}]}\n";
    // Even numbers are prompts and odd ones replies, and none of these replies names a model.
    // Their content is a plain string, which is accepted for a prompt as well as the list form.
    for (int index = 0; index < 12; ++index) {
        chat += R"({"id":"m)" + std::to_string(index) + R"(","type":")" + (index % 2 == 0 ? "user" : "gemini") +
                R"(","content":"m)" + std::to_string(index) + "\"}\n";
    }
    // The long prompt's text alone fills tailWindowBytes, so with the short messages behind it the
    // window opens inside that line. The cut line gives no message, and the whole first turn lies
    // before it.
    const GeminiTranscript read = GeminiSessionStore::readRecentFromGeminiTranscript(folder.write(chatName, chat));
    EXPECT_EQ(read.sessionId, "d089e5c1-48ed-4d4d-b587-25f8a421ca52") << "the first line lies before the end's window";
    EXPECT_EQ(read.model, std::nullopt) << "the only reply naming one lies before the window";
    // Twelve messages, m0 to m11, are in the window and the last ten are kept, so the first is m2.
    ASSERT_EQ(read.messages.size(), 10u);
    EXPECT_EQ(read.messages.front().text, "m2");
    EXPECT_EQ(read.messages.back().text, "m11");

    // A chat without its facts (a first line that is cut or no object) keeps the file's name.
    const std::string noFacts = folder.write(chatName, "[\"facts\"]\n" R"({"id":"u","type":"user","content":"hi"})" "\n");
    // The first line is valid JSON but an array, so it holds no sessionId, and the file's name
    // without its extension is used.
    EXPECT_EQ(GeminiSessionStore::readRecentFromGeminiTranscript(noFacts).sessionId, "session-2027-01-01T15-26-d089e5c1");
}
