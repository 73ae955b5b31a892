/*
 * Pins the debug log of the bridge: when it is on, what it may reveal, and how carefully it
 * touches the disk. The switch comes from TORVEL_DEBUG, and the line builders give sizes and
 * filtered identifiers in place of content. The fixture points the home at a temporary folder, and
 * its tests append through a log with a fixed clock, then look at the file's text and mode.
 * Message callables also record whether they were run, which shows if a refused write got that
 * far.
 */
#include "TorvelCore/Bridge/BridgeBudgets.h"
#include "TorvelCore/Bridge/BridgeDebugLog.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/TorvelHome.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace torvel;

namespace {

// A missing file reads as an empty string, so comparing with expected text also proves that the
// file exists.
std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream buffer;
    buffer << file.rdbuf();
    return buffer.str();
}

// lstat describes a link itself instead of its target. The mask keeps the permission bits together
// with the set-id and sticky bits, and drops the file type.
unsigned modeOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// A constant time makes the stamp of each line predictable, so whole files can be compared as
// text.
const TorvelClock fixedClock([] { return *ISO8601::parse("2025-01-31T09:05:00Z"); });

// The current home is shared by the whole process, so it is saved before it is replaced and put
// back after each test. Otherwise later tests would resolve paths inside this test's temporary
// folder.
class BridgeDebugLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temporary.path().empty());
        folder = temporary.path();
        savedHome = TorvelHome::current();
        TorvelHome::setCurrent(TorvelHome(folder));
        logPath = folder + "/.torvel/torvel-bridge.log";
    }
    void TearDown() override {
        TorvelHome::setCurrent(savedHome);
    }

    BridgeDebugLog enabledLog() const { return BridgeDebugLog(true, logPath, fixedClock); }

    torvel::testing::TemporaryFolder temporary{"torvel-bridgelog"};
    std::string folder;
    std::string logPath;
    TorvelHome savedHome{"/"};
};

} // namespace

// The value is trimmed and compared without regard to case, but as a whole word: nope is not no,
// so it turns the log on. Anything else that is not blank does too, such as 2 or debug.
TEST(BridgeDebugLog, switchIsOffOnlyForTheOffWords) {
    struct Case {
        std::optional<std::string_view> raw;
        bool enabled;
    };
    const Case cases[] = {
        {std::nullopt, false}, {"", false},      {"  \t\n", false}, {"0", false},    {"false", false},
        {"No", false},         {"  OFF  ", false}, {"n", false},     {"F", false},    {"1", true},
        {"true", true},        {"yes", true},     {"on", true},      {"debug", true}, {" 2 ", true},
        {"nope", true},
    };
    for (const auto& c : cases) {
        const std::string label(c.raw.value_or("(unset)"));
        EXPECT_EQ(BridgeDebugLog::isEnabledForRawValue(c.raw), c.enabled) << label;
        BridgeDebugLog::Environment environment;
        if (c.raw) environment.emplace("TORVEL_DEBUG", *c.raw);
        EXPECT_EQ(BridgeDebugLog::isEnabledInEnvironment(environment), c.enabled) << label;
    }
    // Unlike its value, the name of the variable is case-sensitive.
    EXPECT_FALSE(BridgeDebugLog::isEnabledInEnvironment({{"torvel_debug", "1"}}));
}

TEST(BridgeDebugLog, readsTheSwitchFromTheProcessEnvironment) {
    const char* saved = std::getenv("TORVEL_DEBUG");
    // The value is copied because the pointer from getenv may stop being valid once setenv or
    // unsetenv changes the variable.
    const std::optional<std::string> savedValue = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("TORVEL_DEBUG", " Yes ", 1);
    EXPECT_TRUE(BridgeDebugLog::isEnabledInProcessEnvironment());
    ::setenv("TORVEL_DEBUG", "off", 1);
    EXPECT_FALSE(BridgeDebugLog::isEnabledInProcessEnvironment());
    ::unsetenv("TORVEL_DEBUG");
    EXPECT_FALSE(BridgeDebugLog::isEnabledInProcessEnvironment());
    // The variable is unset at this point, so there is nothing to restore if it was not set
    // before.
    if (savedValue) ::setenv("TORVEL_DEBUG", savedValue->c_str(), 1);
}

// Length is checked before content, and it counts scalars, not bytes: three accented letters with
// limit 2 are oversized, not redacted. The limit itself is allowed, so 64 letters pass and 65 do
// not. The replacements keep just the length.
TEST(BridgeDebugLog, identifierKeepsPlainIdsAndHidesEverythingElse) {
    struct Case {
        std::string value;
        std::size_t limit;
        std::string expected;
    };
    const Case cases[] = {
        {"", 64, "<empty>"},
        {"3f2b8c1e-9a4d-4e7f-b2c1-0d9e8f7a6b5c", 64, "3f2b8c1e-9a4d-4e7f-b2c1-0d9e8f7a6b5c"},
        {"PreToolUse", 64, "PreToolUse"},
        {"a.b_c-D9", 64, "a.b_c-D9"},
        {std::string(64, 'a'), 64, std::string(64, 'a')},
        {std::string(65, 'a'), 64, "<oversized:65>"},
        {"two words", 64, "<redacted:9>"},
        {"/etc/passwd", 64, "<redacted:11>"},
        {"caf\u00E9", 64, "<redacted:4>"},     // a non-ASCII letter: 4 scalars, 5 bytes
        {"\u00E9\u00E9\u00E9", 2, "<oversized:3>"},
    };
    for (const auto& c : cases) EXPECT_EQ(BridgeDebugLog::identifier(c.value, c.limit), c.expected) << c.value;
}

TEST(BridgeDebugLog, buildsShapeLinesWithoutContent) {
    EXPECT_EQ(BridgeDebugLog::stdinShapeLine(0), "stdin read: 0 bytes");
    EXPECT_EQ(BridgeDebugLog::stdinShapeLine(1532), "stdin read: 1532 bytes");
    EXPECT_EQ(BridgeDebugLog::eventShapeLine("PermissionRequest", "PermissionRequest", "abc-123", 812, true, false),
              "event=PermissionRequest normalized=PermissionRequest session=abc-123 bytes=812 permission=true "
              "question=false");
    // The names and the session go through the same filter as identifiers, so free text such as
    // before tool leaves only its length of 11 in the line.
    EXPECT_EQ(BridgeDebugLog::eventShapeLine("before tool", "", std::string(65, 's'), 0, false, true),
              "event=<redacted:11> normalized=<empty> session=<oversized:65> bytes=0 permission=false question=true");
}

TEST(BridgeDebugLog, defaultPathIsUnderTheInjectedHome) {
    EXPECT_EQ(BridgeDebugLog::defaultPath("/home/ana"), "/home/ana/.torvel/torvel-bridge.log");
    const TorvelHome saved = TorvelHome::current();
    TorvelHome::setCurrent(TorvelHome("/srv/someone"));
    // Without an explicit path the log takes the home that is current when it is built.
    EXPECT_EQ(BridgeDebugLog(true).path, "/srv/someone/.torvel/torvel-bridge.log");
    TorvelHome::setCurrent(saved);
    EXPECT_EQ(BridgeBudgets::geminiPermissionWaitSeconds, 86340);
}

TEST_F(BridgeDebugLogTest, appendsOneStampedLinePerCallInAPrivateFile) {
    const BridgeDebugLog log = enabledLog();
    // Line breaks in a message turn into spaces, so one call stays one line and cannot pass for
    // several entries.
    log.append([] { return std::string("first\nsecond\nthird"); });
    log.append([] { return BridgeDebugLog::stdinShapeLine(7); });
    EXPECT_EQ(contentsOf(logPath),
              "[2025-01-31T09:05:00Z] first second third\n"
              "[2025-01-31T09:05:00Z] stdin read: 7 bytes\n");
    // Neither the folder nor the file existed before, so these are the modes the log gives to what
    // it creates.
    EXPECT_EQ(modeOf(logPath), 0600u);
    EXPECT_EQ(modeOf(folder + "/.torvel"), 0700u);
}

// The message comes as a callable so that a disabled log costs nothing: it is not run, and not
// even the folder is created.
TEST_F(BridgeDebugLogTest, offLogNeverComputesTheMessage) {
    const BridgeDebugLog log(false, logPath, fixedClock);
    bool computed = false;
    log.append([&] {
        computed = true;
        return std::string("x");
    });
    EXPECT_FALSE(computed);
    EXPECT_FALSE(std::filesystem::exists(folder + "/.torvel"));
}

// An existing file keeps its text and is appended to, but its mode goes from 0644 to 0600.
TEST_F(BridgeDebugLogTest, tightensALooseModeBeforeWriting) {
    std::filesystem::create_directory(folder + "/.torvel");
    std::ofstream(logPath) << "old\n";
    ::chmod(logPath.c_str(), 0644);
    enabledLog().append([] { return std::string("new"); });
    EXPECT_EQ(modeOf(logPath), 0600u);
    EXPECT_EQ(contentsOf(logPath), "old\n[2025-01-31T09:05:00Z] new\n");
}

TEST_F(BridgeDebugLogTest, neverWritesThroughALinkOrIntoAnythingButAFile) {
    std::filesystem::create_directory(folder + "/.torvel");
    const std::string target = folder + "/target";
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so both paths have to
        // come in as arguments.
        void (*plant)(const std::string& logPath, const std::string& target);
    };
    const Case cases[] = {
        {"symbolic link to a file",
         [](const std::string& log, const std::string& target) {
             std::ofstream(target) << "keep\n";
             ::chmod(target.c_str(), 0600);
             std::filesystem::create_symlink(target, log);
         }},
        {"folder", [](const std::string& log, const std::string&) { std::filesystem::create_directory(log); }},
        // A FIFO without a reader must not hang the bridge either.
        {"FIFO", [](const std::string& log, const std::string&) { ::mkfifo(log.c_str(), 0600); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a symbolic link does not follow it, so the target needs a removal of its own
        // before the next case.
        std::filesystem::remove_all(logPath);
        std::filesystem::remove_all(target);
        c.plant(logPath, target);
        bool computed = false;
        enabledLog().append([&] {
            computed = true;
            return std::string("secret");
        });
        // The log has to be refused before the message is built, so the callable must not have run
        // in any of the cases.
        EXPECT_FALSE(computed);
        // The target exists in the link case alone; the other two cases plant nothing there.
        if (std::filesystem::exists(target)) {
            EXPECT_EQ(contentsOf(target), "keep\n");
        }
    }
}

// Root could write to the file whatever its mode says, so an unchanged file shows that its owner
// decides. The mode must stay 0644 as well, which means the tightening is not applied to a file of
// someone else.
TEST_F(BridgeDebugLogTest, leavesAFileOfAnotherUserAlone) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no user nobody";
    std::filesystem::create_directory(folder + "/.torvel");
    std::ofstream(logPath) << "theirs\n";
    ::chmod(logPath.c_str(), 0644);
    ASSERT_EQ(::chown(logPath.c_str(), nobody->pw_uid, nobody->pw_gid), 0);

    enabledLog().append([] { return std::string("mine"); });
    EXPECT_EQ(contentsOf(logPath), "theirs\n");
    EXPECT_EQ(modeOf(logPath), 0644u);
}

// The log creates .torvel but not the folder above it. If that one is missing, the append writes
// nothing and leaves no part of the path behind.
TEST_F(BridgeDebugLogTest, createsOnlyTheLastFolderLevel) {
    const std::string deep = folder + "/missing/.torvel/torvel-bridge.log";
    BridgeDebugLog(true, deep, fixedClock).append([] { return std::string("x"); });
    EXPECT_FALSE(std::filesystem::exists(folder + "/missing"));
}
