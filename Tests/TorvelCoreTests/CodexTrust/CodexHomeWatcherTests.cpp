/*
 * Checks which paths CodexHomeWatcher counts as trust files, how often it calls back for changes
 * in a home, and when it watches nothing. The path rules are tested through the static
 * isTrustRelevant, batching on a real folder with inotify and real waits, and lost changes through
 * a fake that the test fires by hand. Callbacks only raise an atomic counter, which waitFor polls
 * from the test's thread.
 */
#include "TorvelCore/CodexTrust/CodexHomeWatcher.h"

#include "Support/TemporaryFolder.h"
#include "TorvelCore/Support/FileWatch/FakeFolderEntryWatcher.h"
#include "TorvelCore/Support/FileWatch/InotifyFolderEntryWatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace torvel {

namespace {

// Waits up to `seconds` for `count` to reach `atLeast`.
bool waitFor(const std::atomic<int>& count, int atLeast, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (count.load() < atLeast) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace

TEST(CodexHomeWatcher, tellsOnlyTheTwoTrustFilesRightInTheHome) {
    testing::TemporaryFolder home;
    // The link lies beside the temporary folder, not in it, so the test removes it itself at the
    // end.
    std::filesystem::create_directory_symlink(home.path(), home.path() + "-link");
    struct Case {
        std::string path;
        std::string codexHome;
        bool relevant;
    };
    const std::vector<Case> cases{
        {home.file("hooks.json"), home.path(), true},
        {home.file("config.toml"), home.path() + "/", true},
        {home.path() + "-link/hooks.json", home.path(), true},
        {home.file("hooks.json"), home.path() + "-link", true},
        {home.file("sub/hooks.json"), home.path(), false},
        {home.file("state_5.sqlite-wal"), home.path(), false},
        {home.file("hooks.json.bak"), home.path(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(CodexHomeWatcher::isTrustRelevant(c.path, c.codexHome), c.relevant) << c.path;
    std::filesystem::remove(home.path() + "-link");
}

TEST(CodexHomeWatcher, readsOncePerBatchOfARealHome) {
    testing::TemporaryFolder home;
    std::filesystem::create_directory(home.file("sessions"));
    std::atomic<int> changes = 0;
    CodexHomeWatcher watcher(home.path(), [&] { ++changes; }, InotifyFolderEntryWatcher::make(0.5));
    ASSERT_TRUE(watcher.isWatching());

    home.write("state_5.sqlite-wal", "x");
    home.write("sessions/hooks.json", "{}");
    // That nothing happens can only be shown by waiting; a wait shorter than the batching delay
    // would pass even with a callback still on its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(changes.load(), 0) << "Codex's databases and subfolders start no read";

    // Codex replaces the file by a rename.
    home.write("hooks.json.tmp", "{}");
    ASSERT_EQ(std::rename(home.file("hooks.json.tmp").c_str(), home.file("hooks.json").c_str()), 0);
    home.write("config.toml", "");
    ASSERT_TRUE(waitFor(changes, 1, 5));
    // The first callback has come; a second one, from a batch split between the rename and
    // config.toml, would raise the count to 2 during this wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(changes.load(), 1) << "one read for the batch";

    watcher.cancel();
    EXPECT_FALSE(watcher.isWatching());
    home.write("hooks.json", "[]");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(changes.load(), 1);
}

TEST(CodexHomeWatcher, watchesNothingWithoutAHome) {
    CodexHomeWatcher missing("/nonexistent/codex-home", [] {});
    EXPECT_FALSE(missing.isWatching());

    auto fake = std::make_unique<FakeFolderEntryWatcher>();
    // The watcher takes ownership below, so this raw pointer is for use only inside the block
    // where the watcher lives.
    FakeFolderEntryWatcher* entries = fake.get();
    std::atomic<int> changes = 0;
    {
        CodexHomeWatcher watcher("/c", [&] { ++changes; }, std::move(fake));
        ASSERT_EQ(entries->watchedFolder(), "/c");
        entries->fire({});
        ASSERT_TRUE(waitFor(changes, 1, 5)) << "lost changes may have touched either file";
    }
}

} // namespace torvel
