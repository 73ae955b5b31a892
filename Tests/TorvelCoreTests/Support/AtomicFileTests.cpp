/*
 * Exercises atomic file writes and bounded file reads on a real file system, checking contents,
 * permission bits and the names left behind. Each test works in its own temporary folder and stops
 * at once if that folder has no path. Small helpers turn a path into a plain value, so a missing
 * or unreadable file shows up as a failed comparison. The first test also sets the umask, which
 * belongs to the whole process, and puts the saved one back as its last step.
 */
#include "TorvelCore/Support/AtomicFile.h"
#include "TorvelCore/Support/FileContents.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace torvel;

namespace {

using torvel::testing::TemporaryFolder;

mode_t modeOf(const std::string& path) {
    struct stat info {};
    // The mask drops the file type bits and keeps the permission bits. A failed stat gives 0,
    // which matches none of the modes expected below.
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

std::vector<std::string> names(const std::string& path) {
    std::vector<std::string> result;
    for (const auto& entry : std::filesystem::directory_iterator(path)) result.push_back(entry.path().filename());
    // Directory iteration has no specified order, so the names are sorted before they are
    // compared.
    std::sort(result.begin(), result.end());
    return result;
}

std::string contents(const std::string& path) {
    const auto bytes = FileContents::read(path);
    return bytes ? std::string(asStringView(*bytes)) : "<unreadable>";
}

} // namespace

TEST(AtomicFile, writesOwnerOnlyFilesInOwnerOnlyFoldersAndReplacesWhole) {
    TemporaryFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string file = folder.path() + "/a/b/state.json";
    // A fixed mask keeps the caller's environment out of the result. Under 022 a folder requested
    // as 0777 would come out as 0755, so the 0700 below has to come from the write itself.
    const mode_t savedMask = ::umask(022);

    ASSERT_TRUE(AtomicFile::write(file, "first").succeeded());
    EXPECT_EQ(modeOf(folder.path() + "/a"), 0700u);
    EXPECT_EQ(modeOf(folder.path() + "/a/b"), 0700u);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(contents(file), "first");

    // The mode passed in wins over that of the file being replaced: 0600 becomes 0644.
    ASSERT_TRUE(AtomicFile::write(file, "second, longer", 0644).succeeded());
    EXPECT_EQ(contents(file), "second, longer");
    EXPECT_EQ(modeOf(file), 0644u);

    // Through a caller-named temporary file: a leftover of that name is replaced and none remains.
    const std::string temporary = file + ".tmp-4242";
    ASSERT_TRUE(AtomicFile::write(temporary, "left over").succeeded());
    ASSERT_TRUE(AtomicFile::write(file, "third", 0600, temporary).succeeded());
    EXPECT_EQ(contents(file), "third");
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(names(folder.path() + "/a/b"), std::vector<std::string>{"state.json"});
    ::umask(savedMask);
}

TEST(AtomicFile, failureSaysWhatFailedAndLeavesTheOldFile) {
    TemporaryFolder folder;
    ASSERT_FALSE(folder.path().empty());
    ASSERT_TRUE(AtomicFile::write(folder.path() + "/plain", "x").succeeded());

    // plain is a regular file, so nothing can be created beneath it and the write fails before any
    // rename.
    const auto underFile = AtomicFile::write(folder.path() + "/plain/inner.json", "y");
    ASSERT_FALSE(underFile.succeeded());
    EXPECT_EQ(*underFile.failure, "Could not create a temporary file beside " + folder.path() +
                                      "/plain/inner.json: Not a directory");

    // A folder in the way of the rename: the target stays, the temporary file goes.
    std::filesystem::create_directories(folder.path() + "/taken/child");
    const auto overFolder = AtomicFile::write(folder.path() + "/taken", "z");
    ASSERT_FALSE(overFolder.succeeded());
    // Only the start is compared, leaving the system's reason for the failed rename open.
    EXPECT_TRUE(overFolder.failure->starts_with("Could not replace " + folder.path() + "/taken: "));
    EXPECT_EQ(names(folder.path()), (std::vector<std::string>{"plain", "taken"}));
    EXPECT_EQ(contents(folder.path() + "/plain"), "x");

    // A link planted at the temporary name is never followed.
    ::symlink((folder.path() + "/plain").c_str(), (folder.path() + "/out.tmp").c_str());
    EXPECT_FALSE(AtomicFile::write(folder.path() + "/out", "w", 0600, folder.path() + "/out.tmp").succeeded());
    // Writing through the link would have turned this "x" into "w".
    EXPECT_EQ(contents(folder.path() + "/plain"), "x");
}

TEST(FileContents, readsRegularFilesWithinTheLimitOnly) {
    TemporaryFolder folder;
    ASSERT_FALSE(folder.path().empty());
    ASSERT_TRUE(AtomicFile::write(folder.path() + "/ten", "0123456789").succeeded());
    ASSERT_TRUE(AtomicFile::write(folder.path() + "/empty", "").succeeded());
    // Opening a pipe for reading normally waits for a writer, and this one has none.
    ASSERT_EQ(::mkfifo((folder.path() + "/fifo").c_str(), 0600), 0);

    EXPECT_EQ(FileContents::read(folder.path() + "/ten"), bytesOf("0123456789"));
    EXPECT_EQ(FileContents::read(folder.path() + "/ten", 10), bytesOf("0123456789"));
    // The limit is inclusive: ten bytes pass with a limit of 10, while 9 yields nothing at all and
    // not the first nine bytes.
    EXPECT_EQ(FileContents::read(folder.path() + "/ten", 9), std::nullopt);
    // An empty file reads as zero bytes, which is distinct from the absent result of a failed
    // read.
    EXPECT_EQ(FileContents::read(folder.path() + "/empty"), Bytes{});
    EXPECT_EQ(FileContents::read(folder.path() + "/fifo"), std::nullopt);   // and does not block
    EXPECT_EQ(FileContents::read(folder.path()), std::nullopt);
    EXPECT_EQ(FileContents::read(folder.path() + "/missing"), std::nullopt);
}
