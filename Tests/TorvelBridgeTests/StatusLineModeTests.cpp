/*
 * Tests the bridge's status-line mode on two levels. The first tests call its functions directly
 * for the command argument, the home and config folders, the session and account ids and the
 * wording of the line. The rest run the built program in a temporary home, feed it a document on
 * standard input and check its output, exit status and timing along with the cache or log it
 * leaves under .torvel. Windows are dated relative to the present, because a lapsed window yields
 * no usage line.
 */
#include "TorvelBridge/StatusLineMode.h"

#include "TorvelCore/AccountUsage/Bridge/UsageBridgeCache.h"
#include "TorvelBridgeTests/BridgeProcess.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/JSON.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace torvel;
using torvel::testing::BridgeProcess;
using torvel::testing::TemporaryFolder;

namespace {

// Whole seconds since the epoch, the unit in which the documents state resets_at.
std::int64_t secondsFromNow(std::int64_t seconds) {
    return std::chrono::duration_cast<std::chrono::seconds>(WallClock::now().time_since_epoch()).count() +
           seconds;
}

// A status-line document as Claude Code sends it, with live windows at 42 % and 7 % used.
std::string document(std::string_view sessionId = "session-1", std::string_view extra = "") {
    // The weekly 7.4 is expected as 7 both in the printed line and in the cache. The extra text
    // lands after the closed rate_limits object, so it has to bring its own leading comma.
    return R"({"session_id":")" + std::string(sessionId) + R"(","model":{"id":"m"},"rate_limits":{)" +
           R"("five_hour":{"used_percentage":42,"resets_at":)" + std::to_string(secondsFromNow(3600)) + "}," +
           R"("seven_day":{"used_percentage":7.4,"resets_at":)" + std::to_string(secondsFromNow(86400)) + "}}" +
           std::string(extra) + "}";
}

// The program ends its line with a newline, whereas usageLine returns the text without one.
const std::string usedLine = "5h 42% \u00B7 7d 7%\n";

std::string systemHome() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "/";
}

// The mask drops the file type bits and keeps permissions with setuid, setgid and sticky. A path
// that cannot be examined gives 0, which matches none of the expected modes.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// An unreadable or absent folder gives an empty list. Directory order is unspecified, so a caller
// expecting several names would have to sort them first.
std::vector<std::string> names(const std::string& folder) {
    std::vector<std::string> result;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) result.push_back(entry.path().filename());
    return result;
}

// Gives each test a fresh temporary home, along with helpers to sign in, run the bridge there and
// read back the cache it wrote.
class StatusLineModeRun : public ::testing::Test {
protected:
    TemporaryFolder home;

    std::string claudeFolder() const { return home.file(".claude"); }
    std::string cachePath(const std::string& configDir) const { return UsageBridgeCache::path(configDir, home.path()); }

    // Empty when there is no cache file, which is how tests check that nothing was recorded for a
    // config folder.
    std::optional<JSON> cache(const std::string& configDir) const {
        const auto bytes = FileContents::read(cachePath(configDir));
        if (!bytes) return std::nullopt;
        return JSONReading::parse(asStringView(*bytes));
    }

    // The folder must already exist, as opening a stream for writing creates no directories and a
    // failure would go unnoticed here. The temporary stream closes at the end of the statement, so
    // the file is complete before the bridge starts.
    void signIn(const std::string& folder, std::string_view uuid) const {
        std::ofstream(folder + "/.claude.json")
            << R"({"oauthAccount":{"emailAddress":"me@example.com","accountUuid":")" << uuid << R"("}})";
    }

    BridgeProcess bridge(std::vector<std::string> extraArguments, std::string input,
                         std::map<std::string, std::string> extraEnvironment = {}) const {
        BridgeProcess process;
        process.executable = TORVEL_BRIDGE_BINARY;
        process.arguments = {"--statusline"};
        process.arguments.insert(process.arguments.end(), extraArguments.begin(), extraArguments.end());
        process.input = std::move(input);
        process.environment = {{"HOME", home.path()},
                               {"XDG_CONFIG_HOME", home.file(".config")},
                               {"PATH", "/usr/bin:/bin"}};
        // Assignment by key lets an extra entry replace a default one, as the test with slashes
        // after HOME relies on.
        for (auto& [name, value] : extraEnvironment) process.environment[name] = value;
        process.workingDirectory = home.path();
        return process;
    }
};

} // namespace

// ---- The pieces ----

TEST(StatusLineMode, thenCommandIsTheTrimmedArgumentAfterTheFirstThen) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> expected;
    };
    // Only the first --then counts, its spelling is case-sensitive, and a missing or blank
    // argument is the same as having no command.
    const Case cases[] = {
        {{"bridge", "--statusline", "--then", "  my-line --fast \n"}, "my-line --fast"},
        {{"bridge", "--statusline", "--then", "A", "--then", "B"}, "A"},
        {{"bridge", "--statusline", "--then"}, std::nullopt},
        {{"bridge", "--statusline", "--then", " \t\n"}, std::nullopt},
        {{"bridge", "--statusline", "--THEN", "A"}, std::nullopt},
        {{"bridge", "--statusline"}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(statusLineThenCommand(c.args), c.expected) << ::testing::PrintToString(c.args);
}

TEST(StatusLineMode, homeFolderIsAnAbsoluteHomeOrElseTheSystemsHome) {
    struct Case {
        std::optional<std::string> home;
        std::string expected;
    };
    // Whitespace is trimmed before trailing slashes, so " /home/a/ \n" ends as "/home/a". A home
    // made only of slashes, a relative one and an empty one give way to the system's entry.
    const Case cases[] = {
        {"/home/a", "/home/a"},
        {"/home/a///", "/home/a"},
        {" /home/a/ \n", "/home/a"},
        {"/", systemHome()},
        {"//", systemHome()},
        {"home/a", systemHome()},
        {"", systemHome()},
        {std::nullopt, systemHome()},
    };
    for (const Case& c : cases) {
        // The unrelated entry means that the absent case has a filled environment that merely
        // lacks HOME.
        StatusLineEnvironment env{{"OTHER", "x"}};
        if (c.home) env["HOME"] = *c.home;
        EXPECT_EQ(statusLineHomeDir(env), c.expected) << c.home.value_or("<absent>");
    }
}

TEST(StatusLineMode, sessionIdIsATrimmedStringOfAtMost128Characters) {
    struct Case {
        std::string payload;
        std::optional<std::string> expected;
    };
    // 128 characters are still accepted, while 129 are refused outright rather than cut to length.
    const Case cases[] = {
        {R"({"session_id":"  abc \n"})", "abc"},
        {R"({"session_id":")" + std::string(128, 'x') + R"("})", std::string(128, 'x')},
        {R"({"session_id":")" + std::string(129, 'x') + R"("})", std::nullopt},
        {R"({"session_id":"   "})", std::nullopt},
        {R"({"session_id":12})", std::nullopt},
        {R"({"sessionId":"abc"})", std::nullopt},
        {R"(["abc"])", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(statusLineSessionId(bytesOf(c.payload)), c.expected) << c.payload;
}

TEST(StatusLineMode, configFolderIsTheNamedOneOrTheFirstUsedLocation) {
    TemporaryFolder home;
    // The value is trimmed, the tilde stands for the home passed in, and the trailing slash goes:
    // " ~/work/ " becomes home + "/work".
    const StatusLineEnvironment named{{"CLAUDE_CONFIG_DIR", " ~/work/ "}};
    EXPECT_EQ(statusLineConfigDir(named, home.path()), home.path() + "/work");
    EXPECT_TRUE(statusLineHasExplicitConfigDir(named, home.path()));

    // A relative or blank value counts as not set, so the default folder applies and the folder is
    // not reported as explicit.
    for (const StatusLineEnvironment& env : {StatusLineEnvironment{}, StatusLineEnvironment{{"CLAUDE_CONFIG_DIR", "relative"}},
                                             StatusLineEnvironment{{"CLAUDE_CONFIG_DIR", " "}}}) {
        EXPECT_FALSE(statusLineHasExplicitConfigDir(env, home.path()));
        EXPECT_EQ(statusLineConfigDir(env, home.path()), home.path() + "/.claude");
    }
    // This home has no .claude folder. Its path was only the default until now, so a location that
    // really holds projects takes precedence.
    std::filesystem::create_directories(home.file(".config/claude-code/projects"));
    EXPECT_EQ(statusLineConfigDir({}, home.path()), home.path() + "/.config/claude-code");
}

TEST(StatusLineMode, accountUuidComesFromTheIdentityFileThatApplies) {
    struct Case {
        const char* name;
        std::optional<std::string> homeFile;     // ~/.claude.json
        std::optional<std::string> folderFile;   // <config>/.claude.json
        bool explicitFolder;
        std::optional<std::string> expected;
    };
    const std::string a = R"({"oauthAccount":{"emailAddress":"a@x","accountUuid":"uuid-home"}})";
    const std::string b = R"({"oauthAccount":{"emailAddress":"b@x","accountUuid":"uuid-folder"}})";
    // Without a named folder, the mere existence of the home file decides: if it is corrupt or
    // logged out, the answer is no account, even though the folder's file has one. Falling back
    // there could credit usage to the wrong account. A named folder ignores the home file
    // altogether.
    const Case cases[] = {
        {"home file first", a, b, false, "uuid-home"},
        {"no home file: the folder's", std::nullopt, b, false, "uuid-folder"},
        {"a corrupt home file does not fall back", "{oops", b, false, std::nullopt},
        {"logged out at home", R"({"oauthAccount":null})", b, false, std::nullopt},
        {"a named folder reads only its own", a, b, true, "uuid-folder"},
        {"a named folder without a file", a, std::nullopt, true, std::nullopt},
        {"no file anywhere", std::nullopt, std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        // A new home for each case, so that an identity file from an earlier case cannot answer
        // for a missing one.
        TemporaryFolder home;
        const std::string folder = home.file("profile");
        std::filesystem::create_directories(folder);
        if (c.homeFile) home.write(".claude.json", *c.homeFile);
        if (c.folderFile) home.write("profile/.claude.json", *c.folderFile);
        EXPECT_EQ(statusLineAccountUuid(folder, home.path(), c.explicitFolder), c.expected) << c.name;
    }
}

TEST(StatusLineMode, usageLineIsWordedByTheAppsDisplayFile) {
    TemporaryFolder home;
    const StatusLineEnvironment env{{"HOME", home.path()}};
    const Bytes payload = bytesOf(document());
    const auto now = WallClock::now();
    EXPECT_EQ(usageLine(payload, env, now), "5h 42% \u00B7 7d 7%");

    // The "left" frame shows the remainder, put in place of %@: 100 - 42 gives 58, and 7.4 used
    // leaves 93 after rounding.
    home.write(".torvel/statusline-display.json",
               R"({"schema":1,"frame":"left","five":"Fünf","week":"Woche","leftFormat":"noch %@"})");
    EXPECT_EQ(usageLine(payload, env, now), "Fünf noch 58% \u00B7 Woche noch 93%");

    // This file has no schema and no %@ in its format. Rejection covers the file as a whole, so
    // its "left" frame is dropped too and the line shows used percentages again.
    home.write(".torvel/statusline-display.json", R"({"frame":"left","five":"5h","week":"7d","leftFormat":"%d left"})");
    EXPECT_EQ(usageLine(payload, env, now), "5h 42% \u00B7 7d 7%");   // rejected: the fallback words it

    // The windows reset one hour and 24 hours after the document was made, so 48 hours later
    // neither is live.
    EXPECT_EQ(usageLine(payload, env, now + std::chrono::hours(48)), std::nullopt);   // both windows lapsed
    EXPECT_EQ(usageLine(bytesOf(R"({"session_id":"s"})"), env, now), std::nullopt);
    EXPECT_EQ(usageLine({}, env, now), std::nullopt);
}

// ---- The built program ----

TEST_F(StatusLineModeRun, printsTheUsageLineAndRecordsTheReadingOwnerOnly) {
    signIn(home.path(), "uuid-1");
    const auto outcome = bridge({}, document()).run();
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.standardOutput, usedLine);
    EXPECT_EQ(outcome.standardError, "");

    const auto stored = cache(claudeFolder());
    ASSERT_TRUE(stored) << cachePath(claudeFolder());
    EXPECT_EQ((*stored)["dir"], claudeFolder());
    EXPECT_EQ((*stored)["accountUuid"], "uuid-1");
    EXPECT_EQ((*stored)["fiveHour"]["usedPercentage"], 42);
    EXPECT_EQ((*stored)["sevenDay"]["usedPercentage"], 7);
    // The account is noted per session as well as for the whole folder.
    EXPECT_EQ((*stored)["sessions"]["session-1"]["accountUuid"], "uuid-1");

    const std::string usage = UsageBridgeCache::directory(home.path());
    EXPECT_EQ(modeOf(usage), 0700u);
    EXPECT_EQ(modeOf(cachePath(claudeFolder())), 0600u);
    // The cache is the sole entry, so the write leaves no temporary or lock file behind.
    EXPECT_EQ(names(usage), std::vector<std::string>{std::filesystem::path(cachePath(claudeFolder())).filename()});
}

TEST_F(StatusLineModeRun, thenCommandsOutputReplacesTheUsageLineAndSeesTheSameDocument) {
    const std::string input = document("session-2");
    // cat returns the document for comparison, the echo shows that standard error passes through,
    // and exit status 3 must not become the bridge's own.
    const auto outcome = bridge({"--then", " cat; echo from-command >&2; exit 3 "}, input).run();
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.standardOutput, input);   // byte for byte, and no usage line
    EXPECT_EQ(outcome.standardError, "from-command\n");
    const auto stored = cache(claudeFolder());
    ASSERT_TRUE(stored);   // a failing command does not stop the recording
    EXPECT_TRUE((*stored)["sessions"].contains("session-2"));
    // Nobody signed in to this home, and then the key is left out rather than stored as null.
    EXPECT_FALSE(stored->contains("accountUuid"));
}

TEST_F(StatusLineModeRun, thenCommandHasTheBridgesEnvironmentAndSignals) {
    // SIGPIPE is ignored in the bridge but back to normal for the command: `yes` ends quietly
    // when `head` is done instead of complaining about a broken pipe.
    const auto outcome = bridge({"--then", "echo \"$MARK\"; yes | head -n 2"}, "", {{"MARK", "inherited"}}).run();
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.standardOutput, "inherited\ny\ny\n");
    EXPECT_EQ(outcome.standardError, "");
    // Catches a yes that keeps running after head has closed the pipe.
    EXPECT_LT(outcome.seconds, 10);
}

TEST_F(StatusLineModeRun, thenCommandThatNeverReadsALargeDocumentStillRunsToItsEnd) {
    // One MiB is far more than a default Linux pipe holds (64 KiB), so the document cannot simply
    // be parked in the pipe while the command sleeps without reading. The bridge must neither hang
    // on the write nor die of it.
    const std::string padding = R"(,"padding":")" + std::string(1 << 20, 'p') + "\"";
    const auto outcome = bridge({"--then", "echo start; sleep 1; echo end"}, document("big", padding)).run();
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.standardOutput, "start\nend\n");
    // The command sleeps for a second, so a shorter run would mean that the bridge had not waited
    // for it.
    EXPECT_GE(outcome.seconds, 1);
    ASSERT_TRUE(cache(claudeFolder()));
    EXPECT_TRUE((*cache(claudeFolder()))["sessions"].contains("big"));
}

TEST_F(StatusLineModeRun, skipTurnsOffTheLineAndTheRecordingButNotTheCommand) {
    // The variable counts by being present: even an empty value turns the line off.
    const auto quiet = bridge({}, document(), {{"TORVEL_SKIP", ""}}).run();
    EXPECT_EQ(quiet.exitStatus, 0);
    EXPECT_EQ(quiet.standardOutput, "");

    // tr removes the padding that some versions of wc put before the number.
    const auto withCommand = bridge({"--then", "wc -c | tr -d ' '"}, document(), {{"TORVEL_SKIP", "1"}}).run();
    EXPECT_EQ(withCommand.exitStatus, 0);
    // This is a new document, perhaps with later reset times, but its length is the same because
    // epoch seconds keep their number of digits.
    EXPECT_EQ(withCommand.standardOutput, std::to_string(document().size()) + "\n");

    EXPECT_FALSE(std::filesystem::exists(home.file(".torvel")));
}

TEST_F(StatusLineModeRun, malformedOrEmptyInputPrintsAndRecordsNothing) {
    // In turn: broken JSON, JSON that is no object, rate_limits of the wrong type, bytes that are
    // not UTF-8, and no input at all.
    for (const std::string& input : {std::string("{not json"), std::string("[1,2]"), std::string(R"({"rate_limits":5})"),
                                    std::string("\xff\xfe"), std::string()}) {
        const auto outcome = bridge({}, input).run();
        EXPECT_EQ(outcome.exitStatus, 0) << input;
        EXPECT_EQ(outcome.standardOutput, "") << input;
        EXPECT_EQ(outcome.standardError, "") << input;
    }
    // An empty document still reaches the command, as end of input at once.
    const auto outcome = bridge({"--then", "wc -c | tr -d ' '"}, "").run();
    EXPECT_EQ(outcome.standardOutput, "0\n");
    EXPECT_FALSE(std::filesystem::exists(home.file(".torvel")));
}

TEST_F(StatusLineModeRun, aNamedConfigFolderGetsItsOwnCacheAndAccount) {
    const std::string profile = home.file("profiles/work");
    std::filesystem::create_directories(profile);
    signIn(home.path(), "uuid-home");
    // Both places are signed in with different accounts, so a mix-up would show as uuid-home in
    // the cache.
    signIn(profile, "uuid-work");
    // The trailing slash must not make a different folder: the cache is looked up below under the
    // path without it.
    const auto outcome = bridge({}, document(), {{"CLAUDE_CONFIG_DIR", profile + "/"}}).run();
    EXPECT_EQ(outcome.standardOutput, usedLine);
    EXPECT_FALSE(cache(claudeFolder()));
    const auto stored = cache(profile);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["accountUuid"], "uuid-work");
    EXPECT_EQ((*stored)["dir"], profile);
}

TEST_F(StatusLineModeRun, aHomeWithTrailingSlashesIsTheSameHome) {
    signIn(home.path(), "uuid-1");
    const auto outcome = bridge({}, document(), {{"HOME", home.path() + "///"}}).run();
    EXPECT_EQ(outcome.standardOutput, usedLine);
    // The cache path is worked out from the home without slashes, so finding the file there shows
    // that both spellings lead to one cache.
    ASSERT_TRUE(cache(claudeFolder()));
    EXPECT_EQ((*cache(claudeFolder()))["accountUuid"], "uuid-1");
}

TEST_F(StatusLineModeRun, debugLogNotesTheInputSizeAndWhetherTheCacheWasWritten) {
    const std::string input = document();
    // Both runs log to the same file, and the checks look for lines of each, so the second run has
    // to append. The 8 bytes further down are the length of "nonsense".
    bridge({}, input, {{"TORVEL_DEBUG", "1"}}).run();
    bridge({}, "nonsense", {{"TORVEL_DEBUG", "1"}}).run();
    const auto log = FileContents::read(home.file(".torvel/torvel-bridge.log"));
    ASSERT_TRUE(log);
    const std::string text(asStringView(*log));
    EXPECT_NE(text.find("stdin read: " + std::to_string(input.size()) + " bytes"), std::string::npos) << text;
    EXPECT_NE(text.find("statusline wrote=true"), std::string::npos) << text;
    EXPECT_NE(text.find("stdin read: 8 bytes"), std::string::npos) << text;
    EXPECT_NE(text.find("statusline wrote=false"), std::string::npos) << text;
}

TEST_F(StatusLineModeRun, inputLeftOpenEndsTheRunAfterFiveSeconds) {
    BridgeProcess process = bridge({"--then", "echo ran"}, document());
    // The document arrives whole, but end of input never comes. The bridge then gives up without
    // running the command or recording anything, and still exits with 0.
    process.holdInputOpen = true;
    const auto outcome = process.run();
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.standardOutput, "");
    // The lower bound sits half a second below the five-second limit to allow for timing
    // differences.
    EXPECT_GE(outcome.seconds, 4.5);
    EXPECT_LT(outcome.seconds, 10);
    EXPECT_FALSE(std::filesystem::exists(home.file(".torvel")));
}
