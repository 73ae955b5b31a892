// The built app, launched on a home of its own, connects the agents it finds with the bridge and
// the plugins it carries, and a second launch writes nothing.

#include "Support/ProgramRun.h"
#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#if defined(TORVEL_APP_BINARY)

namespace torvel {
namespace {

// A file that can't be opened gives an empty string rather than an error, so the log can be polled
// before it exists.
std::string contents(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    std::stringstream buffer;
    buffer << stream.rdbuf();
    return buffer.str();
}

// Nanoseconds since the epoch, so that two writes within one second can still be told apart: 5 s
// and 20 ns become 5000000020. When stat fails the result is -1.
long long modified(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return -1;
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

class AppLaunchInstall : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"config", "runtime", "home/.claude/projects", "home/.pi/agent", "home/.config/opencode"}) {
            std::filesystem::create_directories(folder + "/" + sub);
        }
        // Sets the mode to exactly 0700, which the XDG base directory specification asks of
        // XDG_RUNTIME_DIR; create_directories leaves the mode to the umask.
        std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
        // Strict JSON has no // comments; this one is here so the test can see that the user's own
        // text outlives the edit.
        temporary.write("home/.claude/settings.json", "{\n  // mine\n  \"model\": \"opus\"\n}\n");
        temporary.write("home/.gemini/settings.json", "{\"theme\": \"dark\"}\n");
    }

    // Launches the app, waits for its install at launch and quits it; the install's log line.
    std::string launchOnce(const std::string& logName) {
        const std::string log = folder + "/" + logName;
        testing::ProgramRun app({TORVEL_APP_BINARY},
                                {{"HOME", folder + "/home"},
                                 {"XDG_CONFIG_HOME", folder + "/config"},
                                 {"XDG_RUNTIME_DIR", folder + "/runtime"},
                                 {"TORVEL_SOCKET_PATH", folder + "/hook.sock"},
                                 {"QT_QPA_PLATFORM", "offscreen"},
                                 {"TORVEL_LOG_STDERR", "1"},
                                 {"PATH", "/usr/bin:/bin"}},
                                log);
        EXPECT_TRUE(app.started());
        // Reads the log anew on each call. The failure text is looked for first, so a log holding
        // both lines counts as a failure; an empty string means neither is there yet.
        const auto installLine = [&]() -> std::string {
            const std::string text = contents(log);
            for (const char* line : {"Failed to install hooks", "Hooks installed"}) {
                if (text.find(line) != std::string::npos) return line;
            }
            return "";
        };
        // Either line ends the wait, so a failed install is reported without using up the limit.
        // EXPECT is used because gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(testing::waitFor([&] { return !installLine().empty(); }, 60)) << contents(log);
        app.signal(SIGTERM);
        EXPECT_TRUE(app.ends(15)) << contents(log);
        // Searched again after the quit, so a failure logged after the first match still wins.
        return installLine();
    }

    std::map<std::string, long long> stamps() const {
        std::map<std::string, long long> result;
        for (const char* file : {".claude/settings.json", ".gemini/settings.json", ".torvel/torvel-bridge", ".torvel/torvel-hook.sh",
                                 ".pi/agent/extensions/torvel.ts", ".config/opencode/plugins/torvel.js",
                                 ".config/opencode/opencode.json"}) {
            result[file] = modified(folder + "/home/" + file);
        }
        return result;
    }

    // Must stay declared before folder, whose initializer reads its path.
    testing::TemporaryFolder temporary{"torvel-app-install"};
    std::string folder = temporary.path();
};

TEST_F(AppLaunchInstall, theFirstLaunchConnectsTheAgentsAndTheSecondWritesNothing) {
    ASSERT_EQ(launchOnce("first.log"), "Hooks installed");
    const std::string home = folder + "/home/";
    EXPECT_TRUE(contents(home + ".claude/settings.json").starts_with("{\n  // mine\n  \"model\": \"opus\",\n  \"hooks\": {"));
    EXPECT_NE(contents(home + ".gemini/settings.json").find("--source gemini"), std::string::npos);
    EXPECT_EQ(contents(home + ".torvel/torvel-bridge"), contents(TORVEL_BRIDGE_BINARY)) << "the bridge built beside the app";
    EXPECT_NE(contents(home + ".pi/agent/extensions/torvel.ts").find("Torvel pi extension"), std::string::npos);
    EXPECT_NE(contents(home + ".config/opencode/opencode.json").find("plugins/torvel.js"), std::string::npos);
    const std::map<std::string, long long> first = stamps();
    // A missing file is stamped -1 in both runs and would pass the comparison below, so each file
    // has to exist first.
    for (const auto& [file, stamp] : first) EXPECT_GT(stamp, 0) << file;

    ASSERT_EQ(launchOnce("second.log"), "Hooks installed");
    EXPECT_EQ(stamps(), first);
}

} // namespace
} // namespace torvel

#endif
