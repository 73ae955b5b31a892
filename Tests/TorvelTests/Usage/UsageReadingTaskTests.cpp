/*
 * Covers three parts of reading usage: which folder scans a shared projects folder, how a linked
 * projects folder is recognised, and which Codex signals a limits refresh uses. The first is
 * tested with plain maps in place of the disk and the second with real folders and links. The
 * third swaps in callbacks that show whether Codex was read.
 */
#include "Torvel/Usage/UsageReadingTask.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace torvel {
namespace {

using testing::TemporaryFolder;

TEST(UsageReadingTask, eachProjectsFolderIsScannedForOneOwner) {
    // `links` are the folders whose "projects" is a link; `resolved` maps each folder to where
    // its "projects" leads.
    struct Case {
        const char* name;
        std::vector<std::string> dirs;
        std::map<std::string, std::string> resolved;
        std::set<std::string> links;
        std::vector<std::string> owners;
    };
    // Different folders that lead to the same place get one owner: the one whose projects is not a
    // link, or else the first listed. In the first row /b and /a both lead to /a/p, and as /b is
    // the link, /a owns it despite coming second. The last row shows that a repeated folder is not
    // merged with itself.
    const std::vector<Case> cases{
        {"the real folder wins, linked first", {"/b", "/a"}, {{"/a", "/a/p"}, {"/b", "/a/p"}}, {"/b"}, {"/a"}},
        {"the real folder wins, linked last", {"/a", "/b"}, {{"/a", "/a/p"}, {"/b", "/a/p"}}, {"/b"}, {"/a"}},
        {"two links to a third place: the first", {"/a", "/b"}, {{"/a", "/x"}, {"/b", "/x"}}, {"/a", "/b"}, {"/a"}},
        {"separate folders each own theirs", {"/a", "/b"}, {{"/a", "/a/p"}, {"/b", "/b/p"}}, {}, {"/a", "/b"}},
        {"a folder listed twice comes twice", {"/a", "/a"}, {{"/a", "/a/p"}}, {}, {"/a", "/a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // at throws for an unknown key, so every folder in a case needs an entry in resolved.
        EXPECT_EQ(UsageReadingTask::usageScanOwners(
                      c.dirs, [&](const std::string& dir) { return c.resolved.at(dir); },
                      [&](const std::string& dir) { return c.links.contains(dir); }),
                  c.owners);
    }
}

TEST(UsageReadingTask, aProjectsLinkIsToldFromAFolderOrNothing) {
    TemporaryFolder home("usage-scan-owners");
    std::filesystem::create_directories(home.file("real/projects"));
    std::filesystem::create_directories(home.file("linked"));
    std::filesystem::create_directory_symlink(home.file("real/projects"), home.file("linked/projects"));
    // Has no projects entry at all, which must read as "not a link" and not as an error.
    std::filesystem::create_directories(home.file("bare"));
    EXPECT_FALSE(UsageReadingTask::usageProjectsIsSymlink(home.file("real")));
    EXPECT_TRUE(UsageReadingTask::usageProjectsIsSymlink(home.file("linked")));
    EXPECT_FALSE(UsageReadingTask::usageProjectsIsSymlink(home.file("bare")));
}

TEST(UsageReadingTask, aLimitsRefreshWithoutACodexRereadFoldsTheLastCodexSignalsAgain) {
    TemporaryFolder home("usage-limits-refresh");
    AccountUsageReader::DirSignals lastCodex;
    lastCodex.dir = home.file(".codex");
    lastCodex.provider = MeterProvider::codex;
    AccountUsageReader::DirSignals lastClaude;
    lastClaude.dir = home.file(".claude");
    int codexReads = 0;
    UsageReadingTask::Inputs inputs;
    // One earlier signal of each provider. As liveDirs is empty, nothing is read for Claude, and a
    // single Codex result shows that the old Claude signal is not carried over.
    inputs.previous = {lastClaude, lastCodex};
    inputs.homeDir = home.path();
    inputs.liveDirs = [] { return std::vector<std::string>{}; };
    // Returns a different folder from the previous signal, so the result itself tells a fresh read
    // from a reused one.
    inputs.codexSignals = [&](TimePoint) {
        ++codexReads;
        AccountUsageReader::DirSignals other = lastCodex;
        other.dir = home.file(".codex2");
        return std::vector<AccountUsageReader::DirSignals>{other};
    };

    inputs.rereadCodex = false;
    UsageReadingTask::Result kept = UsageReadingTask::limitsRefresh(inputs);
    ASSERT_EQ(kept.signals.size(), 1u);
    EXPECT_EQ(kept.signals[0].dir, lastCodex.dir);
    EXPECT_EQ(codexReads, 0);

    // The fresh read replaces the earlier Codex signal instead of adding to it, so there is still
    // one result.
    inputs.rereadCodex = true;
    UsageReadingTask::Result reread = UsageReadingTask::limitsRefresh(inputs);
    ASSERT_EQ(reread.signals.size(), 1u);
    EXPECT_EQ(reread.signals[0].dir, home.file(".codex2"));
}

} // namespace
} // namespace torvel
