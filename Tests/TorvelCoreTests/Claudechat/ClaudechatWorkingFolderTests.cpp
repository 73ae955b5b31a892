/*
 * Creates working folders in temporary places and checks their permissions, what gets copied into
 * them and how they go away. A folder lives as long as its object, and its destructor removes it
 * with its content; removeLeftovers handles those whose process ended first. The file helpers use
 * lstat, so that a link is judged as a link and not by its target.
 */
#include "TorvelCore/Claudechat/ClaudechatWorkingFolder.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

using namespace torvel;
using torvel::testing::TemporaryFolder;

namespace {

// A missing path gives 0, which matches none of the expected modes. The mask 07777 keeps the
// set-id and sticky bits, so a folder with one of them would not equal 0700.
mode_t permissions(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return 0;
    return status.st_mode & 07777;
}

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

const ClaudechatWorkingFolder::FileFilter everyFile = [](int, const struct stat&) { return true; };

} // namespace

TEST(ClaudechatWorkingFolder, isTheUsersAloneAndGoesWithEverythingInIt) {
    const TemporaryFolder cache("torvel-working-folder");
    // Neither "nested" nor "torvel" exists yet, so create has to make the parents too.
    const std::string parent = cache.file("nested/torvel");
    std::string path;
    {
        const std::optional<ClaudechatWorkingFolder> folder = ClaudechatWorkingFolder::create(parent);
        ASSERT_TRUE(folder);
        // Copied out of the folder, because the path is needed after the inner scope has destroyed
        // the object.
        path = folder->path();
        EXPECT_TRUE(std::filesystem::path(path).filename().string().starts_with("claudechat-"));
        EXPECT_EQ(std::filesystem::path(path).parent_path().string(), parent);
        EXPECT_EQ(permissions(path), 0700u);
        EXPECT_EQ(permissions(parent), 0700u);
        // Made while the first folder still exists in the same parent: two reads at once must not
        // share a folder.
        const std::optional<ClaudechatWorkingFolder> second = ClaudechatWorkingFolder::create(parent);
        ASSERT_TRUE(second);
        EXPECT_NE(second->path(), path);
    }
    EXPECT_FALSE(exists(path));
}

TEST(ClaudechatWorkingFolder, copiesFoldersAndRegularFilesOnlyWithTheirTimes) {
    const TemporaryFolder source("torvel-working-source");
    const TemporaryFolder cache("torvel-working-cache");
    const std::string file = source.write("store/000003.log", "log bytes", 0644);
    // Read-only at the source, while the copy is expected as 0600: the copies get modes of their
    // own instead of the source's 0444 and 0644.
    source.write("store/sub/deeper/blob", "blob bytes", 0444);
    source.write("store/skipped.pdf", "an attachment");
    ::mkfifo(source.file("store/fifo.log").c_str(), 0666);
    ::symlink("/dev/zero", source.file("store/zero.ldb").c_str());
    ::symlink(file.c_str(), source.file("store/link.log").c_str());
    // The fraction of 123,456,789 ns would be lost if the copy kept whole seconds only.
    const struct timespec times[2] = {{1'700'000'000, 123'456'789}, {1'700'000'000, 123'456'789}};
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);

    const std::optional<ClaudechatWorkingFolder> folder = ClaudechatWorkingFolder::create(cache.path());
    ASSERT_TRUE(folder);
    // Turns down files that begin with "an a", the start of the text in skipped.pdf. pread leaves
    // the descriptor's position alone, so a copy that reads on from the same descriptor still
    // starts at byte 0.
    const auto notPDF = [](int descriptor, const struct stat&) {
        char head[4] = {};
        return ::pread(descriptor, head, sizeof head, 0) != 4 || std::string_view(head, 4) != "an a";
    };
    ASSERT_TRUE(folder->copyFolder(source.file("store"), "copy", notPDF));
    const std::string copy = folder->pathOf("copy");
    EXPECT_EQ(permissions(copy), 0700u);
    EXPECT_EQ(permissions(copy + "/000003.log"), 0600u);
    EXPECT_EQ(permissions(copy + "/sub/deeper"), 0700u);
    EXPECT_EQ(permissions(copy + "/sub/deeper/blob"), 0600u);
    // The fifo and both links are left out by their type, even the link to a regular file of the
    // same folder; skipped.pdf is left out by the filter.
    for (const char* left : {"/fifo.log", "/zero.ldb", "/link.log", "/skipped.pdf"}) EXPECT_FALSE(exists(copy + left)) << left;
    struct stat status {};
    ASSERT_EQ(::stat((copy + "/000003.log").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, 1'700'000'000);
    EXPECT_EQ(status.st_mtim.tv_nsec, 123'456'789);
    // A missing source and a source that is a file both fail, with a filter that accepts
    // everything so that it cannot be the cause.
    EXPECT_FALSE(folder->copyFolder(source.file("missing"), "other", everyFile));
    EXPECT_FALSE(folder->copyFolder(file, "other", everyFile));
}

TEST(ClaudechatWorkingFolder, removesTheLeftoversOfReadsThatNeverFinished) {
    const TemporaryFolder cache("torvel-working-leftovers");
    // What a read that ended with its process leaves: a working folder with its copy.
    cache.write("claudechat-x1Y2z3/https_claude.ai_0.indexeddb.leveldb/000003.log", "chats");
    // Has the prefix and six further characters like the real leftover, so only its being a file
    // keeps it. The link made below also has a fitting name, and neither it nor its target may be
    // taken for a working folder.
    cache.write("claudechat-abcdef", "a file of that name is not a working folder");
    cache.write("claudechat-longer-name/file", "nor is a folder of another name");
    ::symlink(cache.file("elsewhere").c_str(), cache.file("claudechat-linked").c_str());
    cache.write("elsewhere/file", "kept");
    ClaudechatWorkingFolder::removeLeftovers(cache.path());
    EXPECT_FALSE(exists(cache.file("claudechat-x1Y2z3")));
    EXPECT_TRUE(exists(cache.file("claudechat-abcdef")));
    EXPECT_TRUE(exists(cache.file("claudechat-longer-name/file")));
    EXPECT_TRUE(exists(cache.file("elsewhere/file")));
    // A parent folder that does not exist is no error: the call just has to return.
    ClaudechatWorkingFolder::removeLeftovers(cache.file("missing"));
}
