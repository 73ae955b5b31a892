/*
 * Checks which folders are chosen for watching, and in what order, against a fixed set of folders
 * that count as existing.
 */
#include "Torvel/Discovery/DiscoveryWatchRoots.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(DiscoveryWatchRoots, watchesEnabledAgentsFoldersThatExistThenTheUsageFolders) {
    // Two near misses are built in: the gemini folder exists but gemini is not enabled, and cursor
    // is enabled but has no folder here. Neither may show up in the result.
    const std::set<std::string> existing{"/h/.claude/projects", "/h/.qoder/projects", "/h/.kimi/sessions",
                                         "/h/.torvel/usage", "/h/.claude/herdr-usagebar", "/h/.gemini/tmp",
                                         "/c/cline/tasks", "/h/.cline/data/sessions"};
    const auto exists = [&](const std::string& folder) { return existing.contains(folder); };
    // The repeated folder must give its usage folder only once, and the third has none in the set
    // above.
    const std::vector<std::string> claudeDirs{"/h/.claude", "/h/.claude", "/h/.claude-work"};
    EXPECT_EQ(DiscoveryWatchRoots::discoveryWatchRoots("/h", "/h/.claude", "/c/cline", claudeDirs,
                                                       {"claude", "qoder", "kimi", "cursor", "cline"}, exists),
              (std::vector<std::string>{"/h/.claude/projects", "/h/.qoder/projects", "/h/.kimi/sessions",
                                        "/c/cline/tasks", "/h/.cline/data/sessions", "/h/.torvel/usage",
                                        "/h/.claude/herdr-usagebar"}));
    // An agent switched off drops its root; with nothing enabled only usage folders remain.
    EXPECT_EQ(DiscoveryWatchRoots::discoveryWatchRoots("/h", "/h/.claude", "/c/cline", {}, {"qoder"}, exists),
              (std::vector<std::string>{"/h/.qoder/projects", "/h/.torvel/usage"}));
    // Usage folders are held to the existence check too, so the list can be empty.
    EXPECT_TRUE(DiscoveryWatchRoots::discoveryWatchRoots("/h", "/h/.claude", "/c/cline", {}, {}, [](const std::string&) { return false; })
                    .empty());
}
