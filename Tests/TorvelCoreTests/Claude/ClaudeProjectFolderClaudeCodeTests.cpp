// The folder names of the real Claude Code: run once in each of folders named as users name them,
// in a home of its own against a loopback stand-in of its model API.
#include "TorvelCore/Claude/ClaudeProjectFolder.h"
#include "TorvelCore/Process/CommandRunner.h"

#include "Support/ClaudeAPIStandIn.h"
#include "Support/ClaudeTestAgent.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <set>

using namespace torvel;

TEST(ClaudeProjectFolderWithClaudeCode, namesTheFolderClaudeCodeWritesItsTranscriptIn) {
    // Without a usable agent program there is nothing to compare with, so the test is skipped and
    // not failed.
    if (const auto missing = torvel::testing::ClaudeTestAgent::missingReason()) GTEST_SKIP() << *missing;
    const torvel::testing::ClaudeAPIStandIn api;
    ASSERT_TRUE(api.listening());
    const torvel::testing::TemporaryFolder home("torvel-claude-folders");
    std::string deep = home.file("deep");
    // Each segment adds 22 characters, or 23 once the number has two digits, so the twelve add 266
    // to the home path.
    for (int n = 0; n < 12; ++n) deep += "/segment_" + std::to_string(n) + std::string(12, 'x');
    const std::vector<std::string> folders = {home.file("my_app"), home.file("v1.2"), home.file("caf\xC3\xA9"),
                                              home.file("two words"), home.file("party \xF0\x9F\x8E\x89"), deep};
    // Makes sure the deep folder really goes past the length limit; otherwise the long-name case
    // would pass without being tested.
    ASSERT_GT(ClaudeProjectFolder::claudeProjectDirEncoded(deep).size(), ClaudeProjectFolder::longestName);

    std::vector<std::future<CommandResult>> runs;
    for (const std::string& folder : folders) {
        // The folder has to exist before the run, since it becomes the working directory.
        std::filesystem::create_directories(folder);
        CommandRequest request;
        request.executable = torvel::testing::ClaudeTestAgent::program();
        request.arguments = {"-p", "Say done.", "--model", "claude-sonnet-4-5"};
        request.environment = torvel::testing::ClaudeTestAgent::environment(home.path(), api.baseURL());
        request.workingDirectory = folder;
        request.timeLimit = 120;
        // The request is captured by copy because the loop's own ends with this iteration, while
        // the run goes on in its own thread. The six runs overlap, so the wait is about that of
        // the slowest.
        runs.push_back(std::async(std::launch::async, [request] { return CommandRunner().run(request); }));
    }
    for (std::size_t index = 0; index < runs.size(); ++index) {
        // Waiting for each run here also ensures that the transcripts are written before the
        // projects folder is read below.
        const CommandResult result = runs[index].get();
        EXPECT_TRUE(result.succeeded()) << folders[index] << "\n" << result.standardError;
    }

    std::set<std::string> named;
    for (const std::string& folder : folders) named.insert(ClaudeProjectFolder::claudeProjectDirEncoded(folder));
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(home.file(".claude/projects"))) {
        // A project folder counts only if it holds a .jsonl file, so folders made for other
        // reasons do not disturb the comparison.
        const bool holdsATranscript = std::any_of(
            std::filesystem::directory_iterator(entry.path()), std::filesystem::directory_iterator(),
            [](const std::filesystem::directory_entry& file) { return file.path().extension() == ".jsonl"; });
        if (holdsATranscript) written.insert(entry.path().filename().string());
    }
    // Comparing whole sets catches both a predicted name that was not written and a written name
    // that was not predicted, whatever order the runs finished in.
    EXPECT_EQ(written, named);
}
