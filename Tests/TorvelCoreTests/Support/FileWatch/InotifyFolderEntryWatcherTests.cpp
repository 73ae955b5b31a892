#include "TorvelCore/Support/FileWatch/InotifyFolderEntryWatcher.h"

#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"
#include "Support/WatchBatches.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace torvel;
using torvel::testing::TemporaryFolder;
using torvel::testing::waitFor;
using torvel::testing::WatchBatches;

TEST(InotifyFolderEntryWatcher, namesTheEntriesThatChangedButNotWhatChangesBelowThem) {
    TemporaryFolder folder("torvel-entries");
    folder.write("home/config.toml", "a = 1\n");
    folder.write("home/sessions/old.jsonl", "{}\n");
    const auto queue = std::make_shared<SerialQueue>("folder-entry-test");
    WatchBatches batches;
    const auto watcher = InotifyFolderEntryWatcher::make(0.2);
    ASSERT_TRUE(watcher->start(folder.file("home"), queue, batches.handler()));

    // Writes below an entry are not the folder's own changes.
    folder.write("home/sessions/old.jsonl", "{}\n{}\n");
    // Two changes within one latency arrive as one batch, by name.
    folder.write("home/config.toml", "a = 2\n");
    folder.write("home/rules.toml", "b = 1\n");
    ASSERT_TRUE(waitFor([&] { return !batches.all().empty(); }, 10));
    const std::vector<std::string> first = batches.all().front();
    EXPECT_EQ(first, (std::vector<std::string>{"config.toml", "rules.toml"}));

    std::filesystem::remove(folder.file("home/rules.toml"));
    ASSERT_TRUE(waitFor([&] {
        const auto all = batches.all();
        return all.size() >= 2 && WatchBatches::holds(all.back(), "rules.toml");
    }, 10));

    watcher->stop();
    const std::size_t before = batches.all().size();
    folder.write("home/after.toml", "c = 1\n");
    queue->sync([] {});
    EXPECT_EQ(batches.all().size(), before);
}

TEST(InotifyFolderEntryWatcher, refusesAFolderThatIsNotThere) {
    TemporaryFolder folder("torvel-entries");
    folder.write("file.txt", "x");
    const auto watcher = InotifyFolderEntryWatcher::make();
    EXPECT_FALSE(watcher->start("/nonexistent-torvel-folder", std::make_shared<SerialQueue>("t"), [](auto) {}));
    // A plain file is not a folder.
    EXPECT_FALSE(watcher->start(folder.file("file.txt"), std::make_shared<SerialQueue>("t"), [](auto) {}));
}
