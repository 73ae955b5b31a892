#include "TorvelCore/Claude/ClaudeProjectFolder.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/JSON.h"

#include "Support/X11AppLog.h"
#include "Support/X11PanelAppFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#if defined(TORVEL_APP_BINARY) && defined(TORVEL_FAKE_CLAUDE_USAGE)

// The idle-account ask of the real app, on a private X display so that the island can be opened
// by the pointer: a stand-in Claude Code installed where its installer puts it logs every run.
namespace torvel {
namespace {

using testing::waitFor;

// One run of the stand-in, as it logged it.
struct FakeRun {
    pid_t pid = 0;
    std::vector<std::string> arguments;
    std::string workingFolder;
    std::string standardInput;
    std::map<std::string, std::string> environment;
};

std::vector<FakeRun> fakeRuns(const std::string& log) {
    std::vector<FakeRun> runs;
    std::ifstream file(log);
    std::string line;
    while (std::getline(file, line)) {
        if (line.starts_with("pid ")) {
            runs.emplace_back();
            runs.back().pid = static_cast<pid_t>(std::stol(line.substr(4)));
        } else if (runs.empty()) {
            continue;
        } else if (line.starts_with("arg ")) {
            runs.back().arguments.push_back(line.substr(4));
        } else if (line.starts_with("cwd ")) {
            runs.back().workingFolder = line.substr(4);
        } else if (line.starts_with("stdin ")) {
            runs.back().standardInput = line.substr(6);
        } else if (line.starts_with("env ")) {
            const std::string entry = line.substr(4);
            const std::size_t equals = entry.find('=');
            if (equals != std::string::npos) runs.back().environment[entry.substr(0, equals)] = entry.substr(equals + 1);
        }
    }
    return runs;
}

std::vector<FakeRun> usageRuns(const std::string& log) {
    std::vector<FakeRun> found;
    for (FakeRun& run : fakeRuns(log)) {
        if (run.arguments.size() > 2 && run.arguments[2] == "/usage") found.push_back(std::move(run));
    }
    return found;
}

mode_t modeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

class UsageAskX11 : public testing::X11PanelAppFixture {
protected:
    void SetUp() override {
        X11PanelAppFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::filesystem::create_directories(home() + "/.claude/projects");
        std::ofstream(home() + "/.claude.json")
            << R"({"oauthAccount":{"emailAddress":"dev@corp.com","accountUuid":"u-1"}})";
        // Where Claude Code's installer puts a version, and the link on the user's PATH.
        const std::string versions = home() + "/.local/share/claude/versions";
        std::filesystem::create_directories(versions);
        std::filesystem::create_directories(home() + "/.local/bin");
        std::filesystem::copy_file(TORVEL_FAKE_CLAUDE_USAGE, versions + "/9.9.9");
        std::filesystem::create_symlink(versions + "/9.9.9", claudeLink());
    }

    std::string home() const { return folder + "/home"; }
    std::string claudeLink() const { return home() + "/.local/bin/claude"; }
    std::string fakeLog() const { return folder + "/claude.log"; }

    void launchWith(std::map<std::string, std::string> adding) {
        adding["FAKE_CLAUDE_LOG"] = fakeLog();
        // Longer than discovery's 3 s between scans, so a scan meets the child while it runs.
        adding["FAKE_CLAUDE_SLEEP"] = "4";
        // No other Claude Code than the stand-in is found, whatever this machine has installed.
        adding["PATH"] = home() + "/.local/bin";
        launch(adding);
    }

    // The pointer rests on the island, which opens the session list and keeps it open.
    void openIsland(xcb_window_t panel) {
        const QRect frame = geometry(panel);
        hover(frame.center().x(), 8);
    }

    // How often the app's log says its island heard the pointer arrive (or leave).
    int pointerHeard(bool arriving) const {
        return testing::timesLogged(appLog(), std::string("hover gate decision=received hovering=") + (arriving ? "true" : "false"));
    }

    // The ask's child would look like the user's own Claude Code to discovery: it gets a fresh
    // transcript in its working folder's projects folder, which also makes discovery look again.
    void temptDiscoveryWithATranscriptFor(const std::string& workingFolder) const {
        const std::string projects = home() + "/.claude/projects/" + ClaudeProjectFolder::claudeProjectDirEncoded(workingFolder);
        std::filesystem::create_directories(projects);
        std::ofstream(projects + "/ghost.jsonl")
            << R"({"type":"user","sessionId":"ghost","cwd":")" << workingFolder << R"(","timestamp":")"
            << ISO8601::format(WallClock::now()) << R"(","message":{"role":"user","content":"/usage"}})" << "\n";
    }

    // The cards the app saved as it quit.
    JSON savedCardsAtQuit() {
        EXPECT_TRUE(app->endsAfter(SIGTERM, 15)) << appLog();
        const std::optional<Bytes> bytes = FileContents::read(home() + "/.torvel/sessions.json");
        if (!bytes) return JSON::array();
        const std::optional<JSON> saved = JSONReading::parse(asStringView(*bytes));
        return saved.value_or(JSON());
    }
};

TEST_F(UsageAskX11, openingTheIslandAsksClaudeCodeOnceForTheIdleAccountWithoutACard) {
    launchWith({{"CLAUDE_CODE_ENTRYPOINT", "cli"}, {"CLAUDE_CODE_SIMPLE", "1"}});
    const xcb_window_t panel = waitForPanel();
    ASSERT_NE(panel, XCB_WINDOW_NONE);
    const auto opened = std::chrono::steady_clock::now();
    openIsland(panel);
    ASSERT_TRUE(waitFor([&] { return !usageRuns(fakeLog()).empty(); }, 15)) << appLog();
    // However long the first ask took to start on this machine, a second one would take as long.
    const double askStarts = std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
    const std::string askFolder = home() + "/.torvel/usage-ask";
    temptDiscoveryWithATranscriptFor(askFolder);

    // Once the app has reaped the child, closing and opening the island again asks no second time.
    const pid_t child = usageRuns(fakeLog()).front().pid;
    ASSERT_TRUE(waitFor([&] { return ::kill(child, 0) != 0 && errno == ESRCH; }, 30)) << "the ask's child ended\n" << appLog();
    const int left = pointerHeard(false);
    hover(geometry(panel).center().x(), 700);
    ASSERT_TRUE(waitFor([&] { return pointerHeard(false) > left; }, 10)) << "the island heard the pointer leave\n" << appLog();
    const int arrived = pointerHeard(true);
    openIsland(panel);
    ASSERT_TRUE(waitFor([&] { return pointerHeard(true) > arrived; }, 10)) << "the island heard the pointer again\n" << appLog();
    EXPECT_FALSE(waitFor([&] { return usageRuns(fakeLog()).size() > 1; }, std::max(2.0, 2 * askStarts)))
        << "a second ask started\n" << appLog();

    const std::vector<FakeRun> runs = usageRuns(fakeLog());
    ASSERT_EQ(runs.size(), 1u) << appLog();
    const FakeRun& run = runs.front();
    EXPECT_EQ(run.arguments, (std::vector<std::string>{claudeLink(), "-p", "/usage", "--output-format", "json",
                                                       "--no-session-persistence", "--safe-mode", "--strict-mcp-config",
                                                       "--settings", R"({"disableAllHooks":true})"}))
        << "started through the link on the PATH";
    EXPECT_EQ(run.workingFolder, askFolder);
    EXPECT_EQ(run.standardInput, "null");
    EXPECT_EQ(modeOf(askFolder), 0700u);
    for (const char* stripped : {"CLAUDE_CODE_ENTRYPOINT", "CLAUDE_CODE_SIMPLE", "CLAUDE_CONFIG_DIR"}) {
        EXPECT_FALSE(run.environment.contains(stripped)) << stripped;
    }
    EXPECT_EQ(run.environment.count("FAKE_CLAUDE_LOG"), 1u) << "the rest of the app's environment is inherited";

    const JSON cards = savedCardsAtQuit();
    EXPECT_TRUE(cards.is_array() && cards.empty()) << "the ask's child is no session of the user's: " << cards.dump();
}

TEST_F(UsageAskX11, theNonEssentialTrafficSwitchInTheAppsEnvironmentKeepsClaudeCodeUnasked) {
    launchWith({{"CLAUDE_CODE_DISABLE_NONESSENTIAL_TRAFFIC", "1"}});
    const xcb_window_t panel = waitForPanel();
    ASSERT_NE(panel, XCB_WINDOW_NONE);
    const auto opened = std::chrono::steady_clock::now();
    openIsland(panel);
    // A refresh has landed once the account's address is remembered; an ask would follow it, at
    // this machine's pace.
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(home() + "/.torvel/account-names.json"); }, 15))
        << appLog();
    const double refreshLanded = std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
    EXPECT_FALSE(waitFor([&] { return !usageRuns(fakeLog()).empty(); }, std::max(4.0, 2 * refreshLanded))) << appLog();
}

} // namespace
} // namespace torvel

#endif
