#include "TorvelCore/Support/FileWatch/InotifyFileWatcher.h"

#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

using namespace torvel;
using torvel::testing::TemporaryFolder;
using torvel::testing::waitFor;

namespace {

struct Recorder {
    std::mutex lock;
    FileWatchEvents seen;
    int calls = 0;

    FileWatcher::Handler handler() {
        return [this](FileWatchEvents events) {
            std::lock_guard guard(lock);
            seen.merge(events);
            calls += 1;
        };
    }
    FileWatchEvents events() {
        std::lock_guard guard(lock);
        return seen;
    }
};

} // namespace

TEST(InotifyFileWatcher, reportsWritesDeletesAndRenamesOfTheOpenFile) {
    enum class Change { write, remove, rename };
    for (const Change change : {Change::write, Change::remove, Change::rename}) {
        TemporaryFolder folder{"torvel-watch"};
        const std::string path = folder.write("f", "a");
        const int fd = ::open(path.c_str(), O_RDONLY);
        auto queue = std::make_shared<SerialQueue>("watch-test");
        Recorder recorder;
        auto watcher = InotifyFileWatcher::shared();
        ASSERT_TRUE(watcher);
        const auto token = watcher->watchDescriptor(fd, queue, recorder.handler());
        ASSERT_TRUE(token);
        switch (change) {
        case Change::write: std::ofstream(path, std::ios::app) << "b"; break;
        case Change::remove: std::filesystem::remove(path); break;
        case Change::rename: std::filesystem::rename(path, folder.file("g")); break;
        }
        const auto expected = [change](const FileWatchEvents& e) {
            switch (change) {
            case Change::write: return e.write;
            case Change::remove: return e.deleted;
            case Change::rename: return e.renamed;
            }
            return false;
        };
        EXPECT_TRUE(waitFor([&] { return expected(recorder.events()); }, 3)) << static_cast<int>(change);
        queue->sync([&] { watcher->cancel(*token); });
        ::close(fd);
    }
}

TEST(InotifyFileWatcher, twoWatchesOnOneFileEndIndependently) {
    TemporaryFolder folder{"torvel-watch"};
    const std::string path = folder.write("f", "");
    const int first = ::open(path.c_str(), O_RDONLY);
    const int second = ::open(path.c_str(), O_RDONLY);
    auto queue = std::make_shared<SerialQueue>("watch-test");
    Recorder a, b;
    auto watcher = InotifyFileWatcher::shared();
    const auto tokenA = watcher->watchDescriptor(first, queue, a.handler());
    const auto tokenB = watcher->watchDescriptor(second, queue, b.handler());
    ASSERT_TRUE(tokenA && tokenB);
    queue->sync([&] { watcher->cancel(*tokenA); });
    std::ofstream(path, std::ios::app) << "x";
    EXPECT_TRUE(waitFor([&] { return b.events().write; }, 3));
    queue->sync([] {});
    EXPECT_FALSE(a.events().write);
    queue->sync([&] { watcher->cancel(*tokenB); });
    ::close(first);
    ::close(second);
}
