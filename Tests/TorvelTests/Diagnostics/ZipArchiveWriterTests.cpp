/*
 * Checks the zip writer against the real unzip program: a folder tree has to come back with the
 * same names and bytes, owner-only modes and compressed text. The second test covers failures,
 * which come back as a sentence for the user, while an empty optional means success.
 */
#include "Torvel/Diagnostics/ZipArchiveWriter.h"
#include "TorvelCore/Process/CommandRunner.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace torvel {
namespace {

constexpr const char* unzipProgram = "/usr/bin/unzip";

CommandResult unzip(std::vector<std::string> arguments) {
    CommandRequest request;
    request.executable = unzipProgram;
    request.arguments = std::move(arguments);
    // With a UTF-8 locale unzip prints and matches the non-ASCII names below in the same bytes the
    // test uses.
    request.environment = std::map<std::string, std::string>{{"LC_ALL", "C.UTF-8"}};
    return CommandRunner().run(request);
}

class ZipArchiveWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(unzipProgram)) GTEST_SKIP() << "unzip is not installed (scripts/install-deps installs it)";
    }

    testing::TemporaryFolder folder{"zip-writer"};
};

TEST_F(ZipArchiveWriterTest, aFolderTreeUnpacksAsItWasWithOwnerOnlyModes) {
    std::string large;
    // Comes to 5,288,890 bytes of repetitive text, so the size check below allows an archive of
    // just under 1,322,223 bytes.
    for (int line = 0; line < 200'000; ++line) large += "line " + std::to_string(line) + " of the journal\n";
    folder.write("Root-1/metadata.json", "{\n  \"a\": 1\n}");
    folder.write("Root-1/logs/unified.log", large);
    folder.write("Root-1/logs/empty.txt", "");
    folder.write("Root-1/state/caf\u00e9 \u65e5\u672c.txt", "na\u00efve\n");
    // An empty folder has no file whose path would imply it, so it survives only if folders get
    // entries of their own.
    std::filesystem::create_directories(folder.file("Root-1/logs/crash-reports"));

    const std::string archive = folder.file("out.zip");
    ASSERT_EQ(ZipArchiveWriter::archiveFolder(folder.file("Root-1"), archive), std::nullopt);

    const CommandResult listing = unzip({"-Z1", archive});
    ASSERT_TRUE(listing.succeeded()) << listing.standardError;
    // Names start at the archived folder itself, each folder comes before its contents, and
    // entries are sorted by name, so the result does not depend on the order the disk gives.
    EXPECT_EQ(listing.standardOutput, "Root-1/\n"
                                      "Root-1/logs/\n"
                                      "Root-1/logs/crash-reports/\n"
                                      "Root-1/logs/empty.txt\n"
                                      "Root-1/logs/unified.log\n"
                                      "Root-1/metadata.json\n"
                                      "Root-1/state/\n"
                                      "Root-1/state/caf\u00e9 \u65e5\u672c.txt\n");
    const CommandResult tested = unzip({"-t", archive});
    EXPECT_TRUE(tested.succeeded()) << tested.standardOutput;
    EXPECT_LT(std::filesystem::file_size(archive), large.size() / 4) << "the text is deflated";

    // With -p unzip writes only the entry's bytes, so the output can be compared with the source
    // directly.
    const CommandResult log = unzip({"-p", archive, "Root-1/logs/unified.log"});
    EXPECT_EQ(log.standardOutput, large);
    EXPECT_EQ(unzip({"-p", archive, "Root-1/state/caf\u00e9 \u65e5\u672c.txt"}).standardOutput, "na\u00efve\n");

    const CommandResult details = unzip({"-Z", "-l", archive, "Root-1/metadata.json", "Root-1/logs/"});
    EXPECT_NE(details.standardOutput.find("-rw-------"), std::string::npos) << details.standardOutput;
    EXPECT_NE(details.standardOutput.find("drwx------"), std::string::npos) << details.standardOutput;
    // The zip file itself must be readable and writable by its owner only, apart from the modes
    // stored inside it.
    EXPECT_EQ(std::filesystem::status(archive).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ZipArchiveWriterTest, aDestinationThatCannotBeWrittenIsTheUsersSentence) {
    folder.write("Root/a.txt", "a");
    // The parent folder does not exist and the writer does not create it, so opening the archive
    // fails.
    const std::optional<std::string> failure =
        ZipArchiveWriter::archiveFolder(folder.file("Root"), folder.file("missing-folder/out.zip"));
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("No such file or directory"), std::string::npos) << *failure;

    // A full disk fails the write, and nothing after it finishes the archive.
    ZipArchiveWriter full("/dev/full");
    // On Linux /dev/full can be opened, but writes to it fail with this error.
    const std::optional<std::string> written = full.addFile("a.txt", "abc", 0);
    ASSERT_TRUE(written);
    EXPECT_NE(written->find("No space left on device"), std::string::npos) << *written;
    // The first failure is remembered: later calls return that same sentence, so a caller that
    // checks only finish() still learns the cause.
    EXPECT_EQ(full.addFolder("b/", 0), written);
    EXPECT_EQ(full.finish(), written);
}

} // namespace
} // namespace torvel
