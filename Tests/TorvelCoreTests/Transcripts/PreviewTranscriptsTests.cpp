/*
 * Checks how transcript files of several agents become preview messages, and the raw tail read
 * that works on bytes. Text extraction is tried on bare JSON values first; the Factory and
 * CodeBuddy readers are then run on real files in a temporary folder, since the model name may
 * come from a neighbouring file. The raw tail cases separate "no text" from "empty text", two
 * answers a caller must not confuse.
 */
#include "TorvelCore/Transcripts/PreviewTranscripts.h"
#include "TorvelCore/Transcripts/AgentTranscripts.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace torvel;

TEST(PreviewTranscripts, takesTheTextOfAMessagesContent) {
    struct Case {
        const char* json;
        std::optional<std::string> text;
    };
    // In an array the first item with non-empty text wins, and an item's output text serves when
    // it has none itself. The image and the empty text are passed over, but one item that is no
    // object, the 1 here, voids the whole array.
    const std::vector<Case> cases = {
        {R"(" as typed ")", " as typed "},
        {R"("")", std::nullopt},
        {R"([{"type":"image"},{"output":{"text":"from output"}},{"text":"later"}])", "from output"},
        {R"([{"text":""},{"text":"second"}])", "second"},
        {R"([1,{"text":"x"}])", std::nullopt},
        {"5", std::nullopt},
    };
    for (const Case& c : cases) {
        const JSON content = JSON::parse(c.json);
        EXPECT_EQ(AgentTranscripts::extractTextContent(&content), c.text) << c.json;
    }
    EXPECT_EQ(AgentTranscripts::extractTextContent(nullptr), std::nullopt);
}

TEST(PreviewTranscripts, readsFactoryAndCodeBuddyTranscripts) {
    const torvel::testing::TemporaryFolder folder("torvel-previews");
    const std::string factory = folder.write(
        "f.jsonl", R"({"type":"user","message":{"role":"user","model":"ignored","content":"hi"}})" "\n");
    // The settings file is found by the transcript's stem: f.jsonl goes with f.settings.json. The
    // second transcript, g.jsonl, has no such neighbour and so no model.
    folder.write("f.settings.json", R"({"model":"factory-model"})");
    const PreviewTranscripts::Conversation f = PreviewTranscripts::readRecentFromFactoryTranscript(factory);
    EXPECT_EQ(f.first, "factory-model") << "the transcript's own model is not the one";
    ASSERT_EQ(f.second.size(), 1u);
    EXPECT_EQ(f.second[0].text, "hi");
    const std::string bare = folder.write("g.jsonl", R"({"type":"user","message":{"role":"user","content":"x"}})" "\n");
    EXPECT_EQ(PreviewTranscripts::readRecentFromFactoryTranscript(bare).first, std::nullopt);

    // Six lines give three messages. The first model named is kept although a later line names
    // another, and a type that is a number is skipped without failing the read.
    const std::string buddy = folder.write(
        "b.jsonl", R"({"type":"message","role":"user","content":"  ask  "})" "\n"
                   R"({"type":"message","role":"assistant","content":[{"text":"answer"}],"providerData":{"model":"first"}})" "\n"
                   R"({"type":"message","role":"assistant","content":"more","providerData":{"model":"second"}})" "\n"
                   R"({"type":"message","role":"tool","content":"ran"})" "\n"
                   R"({"type":"event","role":"user","content":"not a message"})" "\n"
                   R"({"type":5,"role":"user","content":"a type that is no text"})" "\n");
    const PreviewTranscripts::Conversation b = PreviewTranscripts::readRecentFromCodeBuddyTranscript(buddy);
    EXPECT_EQ(b.first, "first");
    ASSERT_EQ(b.second.size(), 3u);
    EXPECT_EQ(b.second[0].text, "  ask  ") << "not trimmed";
    EXPECT_FALSE(b.second[2].isUser);
    EXPECT_TRUE(PreviewTranscripts::readRecentFromCodeBuddyTranscript(folder.file("missing")).second.empty());
}

TEST(PreviewTranscripts, theRawTailIsTheFilesLastBytesAsText) {
    // The file is 2 + 3 + 3 = 8 bytes long.
    const torvel::testing::TemporaryFolder folder("torvel-raw-tail");
    // "\xE2\x82\xAC" is one character of three bytes; a window of five cuts it.
    const std::string path = folder.write("t.jsonl", "ab\xE2\x82\xAC" "cd\n");
    struct Case {
        std::uint64_t maxBytes;
        std::optional<std::string> text;
    };
    // Five bytes start at the second byte of the character, so its two remaining bytes are dropped
    // and "cd" is left; six start right on it and keep it. The largest value checks that a window
    // beyond the file size does not wrap around.
    for (const Case& c : std::vector<Case>{{3, "cd\n"}, {5, "cd\n"}, {6, "\xE2\x82\xAC" "cd\n"},
                                           {100, "ab\xE2\x82\xAC" "cd\n"}, {UINT64_MAX, "ab\xE2\x82\xAC" "cd\n"}}) {
        EXPECT_EQ(AgentTranscripts::readTranscriptTail(path, c.maxBytes), c.text) << c.maxBytes;
    }
    EXPECT_EQ(AgentTranscripts::readTranscriptTail(folder.write("bad", "\xFF\xFE ok"), 100), std::nullopt)
        << "bytes that are no UTF-8 are no text";
    EXPECT_EQ(AgentTranscripts::readTranscriptTail(folder.file("missing"), 100), std::nullopt);
    // An empty file is readable and gives an empty string, unlike the missing one.
    EXPECT_EQ(AgentTranscripts::readTranscriptTail(folder.write("empty", ""), 100), "");
}
