// The chat file that Gemini CLI itself writes for one prompt, run against a loopback stand-in of
// its model API in a home of its own.
#include "TorvelCore/Gemini/GeminiSessionStore.h"
#include "TorvelCore/Process/CommandRunner.h"

#include "Support/GeminiAPIStandIn.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestAgents.h"

#include <gtest/gtest.h>

using namespace torvel;

// Runs the real program once, then goes the reader's whole way: from the project to its folder, to
// the newest chat in it, to the messages. It is skipped where Gemini CLI is not available.
TEST(GeminiSessionStore, readsTheChatGeminiCLIWroteForOnePrompt) {
    if (const auto missing = torvel::testing::TestAgents::missingReason("gemini")) GTEST_SKIP() << *missing;
    const torvel::testing::GeminiAPIStandIn api("Done from the stand-in.");
    ASSERT_TRUE(api.listening());
    const torvel::testing::TemporaryFolder home("torvel-gemini-chat");
    // Selects the API key as the way to sign in, to go with GEMINI_API_KEY below.
    home.write(".gemini/settings.json", R"({"security":{"auth":{"selectedType":"gemini-api-key"}}})");
    const std::string project = home.file("project");
    // The file's content does not matter; it makes the project folder exist, which the command
    // needs as its working directory.
    home.write("project/README", "");
    CommandRequest request;
    request.executable = torvel::testing::TestAgents::program("gemini");
    request.arguments = {"-p", "Say done.", "-m", "gemini-2.5-flash"};
    request.environment = std::map<std::string, std::string>{{"HOME", home.path()},
                                                             {"PATH", "/usr/local/bin:/usr/bin:/bin"},
                                                             {"GEMINI_API_KEY", "stand-in"},
                                                             {"GOOGLE_GEMINI_BASE_URL", api.baseURL()},
                                                             {"GEMINI_CLI_TRUST_WORKSPACE", "true"},
                                                             {"TERM", "dumb"}};
    request.workingDirectory = project;
    request.timeLimit = 120;
    const CommandResult result = CommandRunner().run(request);
    ASSERT_TRUE(result.succeeded()) << result.standardOutput << result.standardError;
    // One prompt has to cost exactly one answered request; a retry or an extra call to the model
    // would show here.
    EXPECT_EQ(api.repliesServed(), 1);

    const std::string tmp = home.file(".gemini/tmp");
    // The project map is one that the run itself wrote. The result is a folder's name and not a
    // full path, so it is joined to tmp below.
    const std::optional<std::string> folder = GeminiSessionStore::findGeminiProjectDirectory(
        project, tmp, GeminiSessionStore::readGeminiProjectsMap(home.file(".gemini/projects.json")));
    ASSERT_TRUE(folder);
    const std::optional<DatedFile> chat = GeminiSessionStore::findMostRecentGeminiSession(tmp + "/" + *folder + "/chats", std::nullopt);
    ASSERT_TRUE(chat);
    const GeminiTranscript read = GeminiSessionStore::readRecentFromGeminiTranscript(chat->path);
    // 36 is the length of a UUID written with its hyphens.
    ASSERT_EQ(read.sessionId.size(), 36u) << read.sessionId;
    // The file's name holds just the first eight characters of the id, so the full id has to come
    // from the file's content.
    EXPECT_TRUE(chat->path.ends_with("-" + read.sessionId.substr(0, 8) + ".jsonl")) << chat->path;
    EXPECT_EQ(read.model, "gemini-2.5-flash");
    // Stops the test here if the count is off, since the lines below index both messages.
    ASSERT_EQ(read.messages.size(), 2u) << "Gemini's own context is no message";
    EXPECT_TRUE(read.messages[0].isUser);
    EXPECT_EQ(read.messages[0].text, "Say done.");
    EXPECT_FALSE(read.messages[1].isUser);
    EXPECT_EQ(read.messages[1].text, "Done from the stand-in.");
}
