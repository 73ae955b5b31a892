#include "TorvelCore/Support/FileWatch/InotifyFolderTreeWatcher.h"

#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"
#include "Support/WatchBatches.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace torvel;
using torvel::testing::TemporaryFolder;
using torvel::testing::waitFor;
using torvel::testing::WatchBatches;

TEST(InotifyFolderTreeWatcher, batchesChangedFoldersAndWatchesFoldersMadeLater) {
    TemporaryFolder tree("torvel-tree");
    tree.write("projects/a/old.jsonl", "{}\n");
    const auto queue = std::make_shared<SerialQueue>("folder-tree-test");
    WatchBatches batches;
    const auto watcher = InotifyFolderTreeWatcher::make();
    ASSERT_TRUE(watcher->start({tree.file("projects"), tree.file("missing")}, queue, batches.handler()));

    // Two changes within one latency arrive as one batch.
    tree.write("projects/a/old.jsonl", "{}\n{}\n");
    std::filesystem::create_directories(tree.file("projects/b"));
    ASSERT_TRUE(waitFor([&] { return !batches.all().empty(); }, 10));
    const std::vector<std::string> first = batches.all().front();
    EXPECT_TRUE(WatchBatches::holds(first, tree.file("projects/a")));
    EXPECT_TRUE(WatchBatches::holds(first, tree.file("projects/b")));

    // The new folder is watched now: a file written in it is seen.
    tree.write("projects/b/new.jsonl", "{}\n");
    ASSERT_TRUE(waitFor([&] {
        const auto all = batches.all();
        return all.size() >= 2 && WatchBatches::holds(all.back(), tree.file("projects/b"));
    }, 10));

    watcher->stop();
    const std::size_t before = batches.all().size();
    tree.write("projects/a/after.jsonl", "{}\n");
    queue->sync([] {});
    EXPECT_EQ(batches.all().size(), before);
}

TEST(InotifyFolderTreeWatcher, refusesWhenNoRootExists) {
    const auto watcher = InotifyFolderTreeWatcher::make();
    EXPECT_FALSE(watcher->start({"/nonexistent-torvel-folder"}, std::make_shared<SerialQueue>("t"), [](auto) {}));
    EXPECT_FALSE(watcher->start({}, std::make_shared<SerialQueue>("t"), [](auto) {}));
}
