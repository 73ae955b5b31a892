/*
 * Checks which transcript names a Claude session's model. Small JSONL files are written below two
 * configuration folders and some places outside them, and one table then asks
 * readClaudeSessionModel for each session. The session's own transcript comes first, then the
 * project folder derived from the working directory, in the order of the configuration folders.
 */
#include "Torvel/Persistence/ModelReaders.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

// One transcript line, with its line break. The model is spliced in unescaped, so it must hold no
// quotes or backslashes.
std::string assistant(const std::string& model) {
    return R"({"type":"assistant","message":{"role":"assistant","model":")" + model +
           R"(","content":[{"type":"text","text":"ok"}]}})" "\n";
}
const std::string noModel = R"({"type":"user","message":{"role":"user","content":"hi"}})" "\n";

} // namespace

TEST(ModelReaders, claudeModelComesFromTheSessionsOwnTranscript) {
    const torvel::testing::TemporaryFolder home("torvel-model-readers");
    const std::vector<std::string> configDirs{home.file("first"), home.file("second")};
    // Tool output past the first 256 KiB window hides the only model.
    const std::string padded = assistant("claude-deep") +
                               R"({"type":"user","message":{"role":"user","content":[{"type":"tool_result"}]},"pad":")" +
                               std::string(300'000, 'x') + "\"}\n";
    const std::string own = home.write("elsewhere/s1.jsonl", assistant("claude-own"));
    // Names no model, while s2 in the first folder does: an empty result shows that the folders
    // were not consulted.
    const std::string ownWithout = home.write("bare/s2.jsonl", noModel);
    const std::string other = home.write("elsewhere/other.jsonl", assistant("claude-other"));
    home.write("first/projects/-work-app/s2.jsonl", assistant("claude-first"));
    // The first s3 names no model and the second does, so an empty result shows that the search
    // stops at the first file found.
    home.write("first/projects/-work-app/s3.jsonl", noModel);
    home.write("second/projects/-work-app/s3.jsonl", assistant("claude-second"));
    home.write("second/projects/-work-app/s4.jsonl", assistant("claude-second"));
    // 256 KiB are 262,144 bytes, fewer than the 300,000 of padding, so the first window from the
    // end starts inside the padded line and misses the model above it.
    home.write("second/projects/-work-deep/s5.jsonl", padded);
    // Bait for the id "../x": spliced in below -work-app, it would lead to this file.
    home.write("first/projects/x.jsonl", assistant("claude-escaped"));
    // For /work/my_app.v2 the current name turns slashes, underscore and dot into dashes, the
    // older one only the slashes. Both hold an s6 here, while s7 exists under the older name
    // alone.
    home.write("first/projects/-work-my-app-v2/s6.jsonl", assistant("claude-current"));
    home.write("first/projects/-work-my_app.v2/s6.jsonl", assistant("claude-older"));
    home.write("second/projects/-work-my_app.v2/s7.jsonl", assistant("claude-older"));

    const struct {
        const char* name;
        std::string sessionId;
        std::optional<std::string> transcriptPath;
        std::optional<std::string> cwd;
        std::optional<std::string> model;
    } cases[] = {
        {"the card's transcript when it is the session's file", "s1", own, "/work/app", "claude-own"},
        {"a readable own transcript decides even without a model", "s2", ownWithout, "/work/app", std::nullopt},
        {"another session's file is ignored; the first folder with the file decides", "s3", other, "/work/app",
         std::nullopt},
        {"a missing own transcript falls back to the folders", "s4", home.file("gone/s4.jsonl"), "/work/app",
         "claude-second"},
        {"the tail grows until a model is named", "s5", std::nullopt, "/work/deep", "claude-deep"},
        {"the folder Claude Code names today beats the one older releases named", "s6", std::nullopt,
         "/work/my_app.v2", "claude-current"},
        {"a transcript an older Claude Code left", "s7", std::nullopt, "/work/my_app.v2", "claude-older"},
        {"no transcript and no folder", "s4", std::nullopt, std::nullopt, std::nullopt},
        {"a session id that leaves its folder is not spliced into a path", "../x", std::nullopt, "/work/app",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SessionSnapshot session(std::nullopt, TorvelClock::system());
        session.source = "claude";
        session.transcriptPath = c.transcriptPath;
        session.cwd = c.cwd;
        EXPECT_EQ(readClaudeSessionModel(c.sessionId, session, configDirs), c.model) << c.name;
    }
}
