/*
 * Runs StatusLineDisplayFile::sync against a temporary home folder and compares the bytes it
 * leaves on disk. The bridge's consent key decides whether the file exists at all, and the
 * showsUsed key and the texts passed in decide what it says. Settings have to be stored before
 * sync is called, since a change takes effect on disk with the next sync.
 */
#include "TorvelCore/UsagePicker/StatusLineDisplayFile.h"

#include "Support/TemporaryFolder.h"
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeConsent.h"
#include "TorvelCore/Support/AtomicFile.h"
#include "TorvelCore/Support/FileContents.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace torvel {
namespace {

// The numbered placeholder %1$@ is written to the file as plain %@, as the expected bytes below
// show.
const StatusLineDisplayFile::Texts english{"5h", "7d", "%1$@ left"};
constexpr std::string_view englishBytes = R"({"five":"5h","frame":"left","leftFormat":"%@ left","schema":1,"week":"7d"})";
// Written when a wording is refused. It has the English texts but the frame "used", so it can be
// told apart from the English file with its frame "left".
constexpr std::string_view fallbackBytes = R"({"five":"5h","frame":"used","leftFormat":"%@ left","schema":1,"week":"7d"})";

// home has to stay the first member: the initializers of defaults and file both read its path.
// GoogleTest builds a new fixture for each test, so settings and files do not carry over.
struct DisplayHome : ::testing::Test {
    testing::TemporaryFolder home{"torvel-display-file"};
    std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(home.path() + "/defaults.json");
    std::string file = home.path() + "/.torvel/statusline-display.json";

    void sync(const StatusLineDisplayFile::Texts& texts = english) const {
        StatusLineDisplayFile::sync(*defaults, texts, home.path());
    }
    // An empty optional means that nothing could be read, which the tests take as the file being
    // gone. The text is copied out because the bytes it views end with this function.
    std::optional<std::string> contents() const {
        const std::optional<Bytes> bytes = FileContents::read(file);
        return bytes ? std::optional<std::string>(asStringView(*bytes)) : std::nullopt;
    }
    // info starts zeroed and the result of stat is not looked at, so a missing file reports time
    // 0. The tests therefore check contents() beside the time.
    struct timespec modified() const {
        struct stat info {};
        ::stat(file.c_str(), &info);
        return info.st_mtim;
    }
    // An old modification time, so a rewrite within the same clock tick still shows.
    void ageFile() const {
        const struct timespec times[2] = {{1'000'000, 0}, {1'000'000, 0}};
        ::utimensat(AT_FDCWD, file.c_str(), times, 0);
    }
};

TEST_F(DisplayHome, theBridgeOnWritesTheWordingCreatingTheFolderAndAnUnchangedSyncKeepsTheFile) {
    defaults->set(true, UsageBridgeConsent::enabledKey);
    ASSERT_FALSE(std::filesystem::exists(home.path() + "/.torvel"));
    sync();
    EXPECT_EQ(contents(), englishBytes);

    // Equal bytes alone could not tell a skipped write from a repeated one, so the file is aged
    // first and its old time has to survive the second sync.
    ageFile();
    sync();
    EXPECT_EQ(modified().tv_sec, 1'000'000);
    EXPECT_EQ(contents(), englishBytes);
}

// The first two rows hold the same JSON values as the expected file and differ just in key order
// or a space. They are still replaced, so the comparison is on bytes and not on parsed content.
TEST_F(DisplayHome, anyDifferingByteIsRewritten) {
    defaults->set(true, UsageBridgeConsent::enabledKey);
    // Literals only: GCC 12 misreads building these strings at run time as out of bounds.
    const std::string_view earlier[] = {
        R"({"frame":"left","five":"5h","leftFormat":"%@ left","schema":1,"week":"7d"})",
        R"({"five": "5h","frame":"left","leftFormat":"%@ left","schema":1,"week":"7d"})",
        R"({"five":"5h","frame":"left","leftFormat":"%@ left","schema":1,"week":"7d"})" "\n",
        "",
    };
    for (const std::string_view bytes : earlier) {
        ASSERT_TRUE(AtomicFile::write(file, std::string(bytes)).succeeded());
        ageFile();
        sync();
        EXPECT_EQ(contents(), englishBytes) << bytes;
        EXPECT_NE(modified().tv_sec, 1'000'000) << bytes;
    }
}

TEST_F(DisplayHome, showingUsedOrAWordingTheBridgeWouldRefuseChangesWhatIsWritten) {
    defaults->set(true, UsageBridgeConsent::enabledKey);
    defaults->set(true, StatusLineDisplayFile::showsUsedKey);
    sync();
    EXPECT_EQ(contents(), R"({"five":"5h","frame":"used","leftFormat":"%@ left","schema":1,"week":"7d"})");

    defaults->set(false, StatusLineDisplayFile::showsUsedKey);
    sync({"5 h", "7 j", "%1$@ restants"});
    EXPECT_EQ(contents(), R"({"five":"5 h","frame":"left","leftFormat":"%@ restants","schema":1,"week":"7 j"})");

    // A format without a placeholder, a text of 25 characters and an empty text are each refused.
    // showsUsed was set to false above, so the "used" in the expected bytes comes from the
    // fallback and not from the setting.
    const std::vector<StatusLineDisplayFile::Texts> refused{
        {"5h", "7d", "left"},
        {std::string(25, 'x'), "7d", "%1$@ left"},
        {"", "7d", "%1$@ left"},
    };
    for (const StatusLineDisplayFile::Texts& texts : refused) {
        sync(texts);
        EXPECT_EQ(contents(), fallbackBytes) << texts.five << " / " << texts.compactLeft;
    }
}

TEST_F(DisplayHome, theBridgeOffRemovesTheFileAndKeepsTheFolder) {
    // The consent key has not been set yet, which counts as off: sync must not even create the
    // folder.
    sync();
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/.torvel"));

    defaults->set(true, UsageBridgeConsent::enabledKey);
    sync();
    // Makes sure there is a file to remove; otherwise the check after switching off would pass
    // without proving anything.
    ASSERT_TRUE(contents());
    defaults->set(false, UsageBridgeConsent::enabledKey);
    sync();
    EXPECT_FALSE(contents());
    EXPECT_TRUE(std::filesystem::is_directory(home.path() + "/.torvel"));
}

} // namespace
} // namespace torvel
