#include "TorvelCore/Transcripts/PreviewTranscripts.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(PreviewTranscripts, takesTheTextOfAMessagesContent) {
    struct Case {
        const char* json;
        std::optional<std::string> text;
    };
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
        EXPECT_EQ(PreviewTranscripts::extractTextContent(&content), c.text) << c.json;
    }
    EXPECT_EQ(PreviewTranscripts::extractTextContent(nullptr), std::nullopt);
}

TEST(PreviewTranscripts, readsFactoryAndCodeBuddyTranscripts) {
    const torvel::testing::TemporaryFolder folder("torvel-previews");
    const std::string factory = folder.write(
        "f.jsonl", R"({"type":"user","message":{"role":"user","model":"ignored","content":"hi"}})" "\n");
    folder.write("f.settings.json", R"({"model":"factory-model"})");
    const PreviewTranscripts::Conversation f = PreviewTranscripts::readRecentFromFactoryTranscript(factory);
    EXPECT_EQ(f.first, "factory-model") << "the transcript's own model is not the one";
    ASSERT_EQ(f.second.size(), 1u);
    EXPECT_EQ(f.second[0].text, "hi");
    const std::string bare = folder.write("g.jsonl", R"({"type":"user","message":{"role":"user","content":"x"}})" "\n");
    EXPECT_EQ(PreviewTranscripts::readRecentFromFactoryTranscript(bare).first, std::nullopt);

    const std::string buddy = folder.write(
        "b.jsonl", R"({"type":"message","role":"user","content":"  ask  "})" "\n"
                   R"({"type":"message","role":"assistant","content":[{"text":"answer"}],"providerData":{"model":"first"}})" "\n"
                   R"({"type":"message","role":"assistant","content":"more","providerData":{"model":"second"}})" "\n"
                   R"({"type":"message","role":"tool","content":"ran"})" "\n"
                   R"({"type":"event","role":"user","content":"not a message"})" "\n");
    const PreviewTranscripts::Conversation b = PreviewTranscripts::readRecentFromCodeBuddyTranscript(buddy);
    EXPECT_EQ(b.first, "first");
    ASSERT_EQ(b.second.size(), 3u);
    EXPECT_EQ(b.second[0].text, "  ask  ") << "not trimmed";
    EXPECT_FALSE(b.second[2].isUser);
    EXPECT_TRUE(PreviewTranscripts::readRecentFromCodeBuddyTranscript(folder.file("missing")).second.empty());
}
