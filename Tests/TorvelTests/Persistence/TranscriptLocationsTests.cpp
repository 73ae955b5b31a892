/*
 * Checks which transcript path is given for a session id, a working folder and a home folder.
 * Empty files are laid out under a temporary home first, because the table of cases calls the path
 * functions while it is being built and they answer by what exists on disk. Qoder and CodeBuddy
 * give no path where no file is found, while Factory falls back to the path under the current
 * folder name.
 */
#include "Torvel/Persistence/TranscriptLocations.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(TranscriptLocations, qoderAndCodeBuddyTranscriptsAreFoundWhereTheyExist) {
    const torvel::testing::TemporaryFolder home("torvel-transcript-locations");
    const std::string h = home.path();
    // Both places hold s1 for this folder, so only the order of preference decides between them.
    home.write(".qoder/projects/-work-both/s1.jsonl", "");
    home.write(".qoder/projects/-work-both/transcript/s1.jsonl", "");
    home.write(".qoder/projects/-work-nested/transcript/s1.jsonl", "");
    home.write(".codebuddy/projects/work-my-app-x/s1.jsonl", "");
    // The working folder /work/two_names has two encodings: the current one turns the underscore
    // into a dash, the older one keeps it. Both exist here, so the current one must win.
    home.write(".qoder/projects/-work-two-names/s1.jsonl", "");
    home.write(".qoder/projects/-work-two_names/s1.jsonl", "");
    home.write(".qoder/projects/-work-older_only/transcript/s1.jsonl", "");
    // Only the older encoding exists, with underscore and dot kept; the current one would be
    // work-my-app-v2.
    home.write(".codebuddy/projects/work-my_app.v2/s1.jsonl", "");
    home.write(".factory/sessions/-work-my_app.v2/s8.jsonl", "");
    struct Case {
        const char* name;
        std::optional<std::string> path;
        std::optional<std::string> expected;
    };
    const auto qoder = [&](const std::optional<std::string>& cwd) {
        return TranscriptLocations::qoderTranscriptPath("s1", cwd, h);
    };
    // The id is a parameter here, unlike in the Qoder helper, because some cases change it to a
    // missing or a climbing one.
    const auto codeBuddy = [&](const std::string& id, const std::optional<std::string>& cwd) {
        return TranscriptLocations::codeBuddyTranscriptPath(id, cwd, h);
    };
    const std::vector<Case> cases = {
        {"the direct file beats the transcript folder's", qoder("/work/both"), h + "/.qoder/projects/-work-both/s1.jsonl"},
        {"else the transcript folder's", qoder("/work/nested"),
         h + "/.qoder/projects/-work-nested/transcript/s1.jsonl"},
        {"neither exists", qoder("/work/none"), std::nullopt},
        {"the name Claude Code gives today beats the older one", qoder("/work/two_names"),
         h + "/.qoder/projects/-work-two-names/s1.jsonl"},
        {"the older name's transcript folder", qoder("/work/older_only"),
         h + "/.qoder/projects/-work-older_only/transcript/s1.jsonl"},
        {"CodeBuddy under the older name", codeBuddy("s1", "/work/my_app.v2"),
         h + "/.codebuddy/projects/work-my_app.v2/s1.jsonl"},
        {"no working folder", qoder(std::nullopt), std::nullopt},
        {"a space and every slash become dashes, the leading one dropped", codeBuddy("s1", "/work/my app/x"),
         h + "/.codebuddy/projects/work-my-app-x/s1.jsonl"},
        {"a missing CodeBuddy file", codeBuddy("s2", "/work/my app/x"), std::nullopt},
        {"an id that climbs out", codeBuddy("../s1", "/work/my app/x"), std::nullopt},
        {"a folder that encodes to nothing but its dash", codeBuddy("s1", "/"), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(c.path, c.expected) << c.name;
    // Factory keeps the leading dash, so /w becomes -w, where CodeBuddy drops it.
    EXPECT_EQ(TranscriptLocations::factoryTranscriptPath("s9", std::string("/w"), h), h + "/.factory/sessions/-w/s9.jsonl")
        << "Factory's path is given whether or not it exists";
    EXPECT_EQ(TranscriptLocations::factoryTranscriptPath("s8", std::string("/work/my_app.v2"), h),
              h + "/.factory/sessions/-work-my_app.v2/s8.jsonl")
        << "the older name's file where only it exists";
    // No s9 file exists under either name, so the fallback turns both the underscore and the dot
    // into dashes.
    EXPECT_EQ(TranscriptLocations::factoryTranscriptPath("s9", std::string("/work/my_app.v2"), h),
              h + "/.factory/sessions/-work-my-app-v2/s9.jsonl")
        << "else the current name's";
    // The id is checked even though no file has to exist: two dots give no path at all.
    EXPECT_EQ(TranscriptLocations::factoryTranscriptPath("..", std::string("/w"), h), std::nullopt);
}
