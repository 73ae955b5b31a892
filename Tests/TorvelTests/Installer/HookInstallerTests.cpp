// The installer as the app runs it: over the process's home, and inside the built app at launch.

#include "Torvel/Installer/HookInstaller.h"

#include "Support/ProgramRun.h"
#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>

namespace torvel {

namespace {

// Reads the bytes unchanged, so it serves for the bridge binary as well as for text. A file that
// can't be opened reads as an empty string.
std::string contents(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    std::stringstream buffer;
    buffer << stream.rdbuf();
    return buffer.str();
}

// Modification time in whole nanoseconds, or -1 when stat fails. With tv_sec 2 and tv_nsec 7 the
// result is 2000000007, so equal values mean that the file's time has not moved.
long long modified(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return -1;
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

// The process's home and settings pointed at a fixture home for one test.
class FixtureHome {
public:
    // The previous home and defaults are saved in the initializer list, before the body replaces
    // them. These are process-wide settings, so two of these objects must not overlap unless they
    // are nested.
    FixtureHome() : previousHome(TorvelHome::current()), previousDefaults(SettingsStore::defaultsOverride()) {
        TorvelHome::setCurrent(TorvelHome(folder.path()));
        SettingsStore::setDefaultsOverride(UserDefaults::atFilePath(folder.path() + "/defaults.json"));
        ::setenv("CLAUDE_CONFIG_DIR", (folder.path() + "/.claude").c_str(), 1);
        ::unsetenv("CODEX_HOME");
        // Comes after the home and CLAUDE_CONFIG_DIR are changed, so that paths cached earlier are
        // not used for the fixture.
        ClaudeConfigPaths::invalidateCache();
    }
    // Puts the saved home and defaults back, then drops the cached Claude paths again so that none
    // from the fixture reach the next test. The folder still exists while this body runs, since
    // members are destroyed after it.
    ~FixtureHome() {
        TorvelHome::setCurrent(previousHome);
        SettingsStore::setDefaultsOverride(previousDefaults);
        ::unsetenv("CLAUDE_CONFIG_DIR");
        ClaudeConfigPaths::invalidateCache();
    }

    // Declared first, so it is built before the constructor body needs its path and is destroyed
    // last.
    testing::TemporaryFolder folder;

private:
    TorvelHome previousHome;
    std::shared_ptr<UserDefaults> previousDefaults;
};

#if defined(TORVEL_APP_BINARY)

// The built app, launched on a home of its own.
class AppLaunchInstall : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"config", "runtime", "home/.claude/projects", "home/.pi/agent", "home/.config/opencode"}) {
            std::filesystem::create_directories(folder + "/" + sub);
        }
        // Exactly 0700, as the XDG base directory specification requires of the runtime directory,
        // whatever the umask gave it.
        std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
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
        // Gives the failure text precedence when both are in the log, and an empty string while
        // neither is. It captures the log's path, not its text, so each poll sees what has been
        // added.
        const auto installLine = [&]() -> std::string {
            const std::string text = contents(log);
            for (const char* line : {"Failed to install hooks", "Hooks installed"}) {
                if (text.find(line) != std::string::npos) return line;
            }
            return "";
        };
        // Ends on success or failure alike; the caller tells them apart by the returned line. On a
        // timeout the log is printed and the function goes on to quit the app.
        EXPECT_TRUE(testing::waitFor([&] { return !installLine().empty(); }, 60)) << contents(log);
        // The app has to be gone before this returns, or the second launch could run beside the
        // first on the same home and socket.
        app.signal(SIGTERM);
        EXPECT_TRUE(app.ends(15)) << contents(log);
        return installLine();
    }

    std::map<std::string, long long> stamps() const {
        std::map<std::string, long long> result;
        for (const char* file : {".claude/settings.json", ".gemini/settings.json", ".torvel/torvel-bridge", ".torvel/torvel-hook.sh",
                                 ".pi/agent/extensions/torvel.ts", ".config/opencode/plugins/torvel.js",
                                 ".config/opencode/opencode.json"}) {
            // Keyed by the path relative to the home, so a failed comparison names the file; a
            // missing one is recorded as -1.
            result[file] = modified(folder + "/home/" + file);
        }
        return result;
    }

    testing::TemporaryFolder temporary{"torvel-app-install"};
    std::string folder = temporary.path();
};

#endif

} // namespace

// Runs the installer inside the test process, without the app: one install, a check of what it
// wrote, then a second install and a repair pass that must leave the files' times alone.
TEST(HookInstaller, liveInstallConnectsTheAgentsOnceAndASecondLaunchWritesNothing) {
    // Has to come before HookInstaller::live(), so that the installer works on the fixture's home
    // and not on that of whoever runs the tests.
    FixtureHome home;
    const std::string claude = home.folder.write(".claude/settings.json", "{\n  \"model\": \"opus\"\n}\n");
    const std::string gemini = home.folder.write(".gemini/settings.json", "{}\n");
    // Empty directories are all these four agents get; no settings file is written for them.
    for (const char* agent : {".config/opencode", ".pi/agent", ".omp/agent", ".openclaw"}) {
        std::filesystem::create_directories(home.folder.file(agent));
    }
    // The test program ships no bridge beside it: the one a previous launch installed serves.
    const std::string bridge = home.folder.write(".torvel/torvel-bridge", "#!/bin/sh\nexit 0\n");
    ::chmod(bridge.c_str(), 0755);
    const HookInstaller installer = HookInstaller::live();
    EXPECT_TRUE(installer.install().empty());
    // The plugins come from the resources compiled into the app.
    const std::string resources = std::string(TORVEL_RESOURCES_DIR).append("/plugins/");
    // Compares each installed plugin with its source in full. Two of the targets, under .pi and
    // .omp, come from the same torvel-pi.ts.
    for (const auto& [installed, resource] : std::vector<std::pair<const char*, const char*>>{
             {".config/opencode/plugins/torvel.js", "torvel-opencode.js"},
             {".pi/agent/extensions/torvel.ts", "torvel-pi.ts"},
             {".omp/agent/extensions/torvel.ts", "torvel-pi.ts"},
             {".openclaw/torvel-plugin/index.ts", "torvel-openclaw/index.ts"},
             {".openclaw/torvel-plugin/openclaw.plugin.json", "torvel-openclaw/openclaw.plugin.json"},
             {".openclaw/torvel-plugin/package.json", "torvel-openclaw/package.json"}}) {
        EXPECT_EQ(contents(home.folder.file(installed)), contents(resources + resource)) << installed;
    }
    // The hook is written with a literal ~, not with the fixture's absolute path.
    EXPECT_NE(contents(claude).find("~/.torvel/torvel-hook.sh"), std::string::npos) << contents(claude);
    EXPECT_NE(contents(gemini).find("--source gemini --event BeforeTool"), std::string::npos) << contents(gemini);
    // Taken after the first install, which does change both files, so that only later writes can
    // move them.
    const long long claudeStamp = modified(claude);
    const long long geminiStamp = modified(gemini);
    EXPECT_TRUE(installer.install().empty());
    EXPECT_EQ(modified(claude), claudeStamp);
    EXPECT_EQ(modified(gemini), geminiStamp);
    // The repair pass finds everything in place here, so it too must report nothing and leave the
    // Gemini settings unwritten.
    EXPECT_TRUE(installer.verifyAndRepair(SettingsStore::defaults()).empty());
    EXPECT_EQ(modified(gemini), geminiStamp);
}

// Goes through the lookup in three steps: no bridge at all, one in the sibling TorvelBridge
// directory, then one in both places.
TEST(HookInstaller, theBundledBridgeIsFoundBesideTheAppOrInTheBuildTree) {
    testing::TemporaryFolder folder;
    EXPECT_EQ(HookInstaller::bundledBridgePath(folder.file("Torvel")), std::nullopt);
    const std::string built = folder.write("TorvelBridge/torvel-bridge", "#!/bin/sh\n");
    ::chmod(built.c_str(), 0755);
    // A path through Torvel/.. resolves only if Torvel itself exists, so the directory is made
    // before the lookup is tried again.
    std::filesystem::create_directories(folder.file("Torvel"));
    // The result keeps its ".." and is compared as text, so normalizing the path in the lookup
    // would fail here.
    EXPECT_EQ(HookInstaller::bundledBridgePath(folder.file("Torvel")), folder.file("Torvel") + "/../TorvelBridge/torvel-bridge");
    const std::string beside = folder.write("Torvel/torvel-bridge", "#!/bin/sh\n");
    ::chmod(beside.c_str(), 0755);
    // The build-tree bridge is still there, so this shows that the one beside the app takes
    // precedence.
    EXPECT_EQ(HookInstaller::bundledBridgePath(folder.file("Torvel")), beside);
}

#if defined(TORVEL_APP_BINARY)

// The first launch connects the agents it finds with the bridge and the plugins it carries.
TEST_F(AppLaunchInstall, theFirstLaunchConnectsTheAgentsAndTheSecondWritesNothing) {
    ASSERT_EQ(launchOnce("first.log"), "Hooks installed");
    const std::string home = folder + "/home/";
    // The new key goes in after the user's last one: "opus" gains a comma, while the comment, the
    // order and the indentation stay as they were.
    EXPECT_TRUE(contents(home + ".claude/settings.json").starts_with("{\n  // mine\n  \"model\": \"opus\",\n  \"hooks\": {"));
    EXPECT_NE(contents(home + ".gemini/settings.json").find("--source gemini"), std::string::npos);
    EXPECT_EQ(contents(home + ".torvel/torvel-bridge"), contents(TORVEL_BRIDGE_BINARY)) << "the bridge built beside the app";
    EXPECT_NE(contents(home + ".pi/agent/extensions/torvel.ts").find("Torvel pi extension"), std::string::npos);
    EXPECT_NE(contents(home + ".config/opencode/opencode.json").find("plugins/torvel.js"), std::string::npos);
    const std::map<std::string, long long> first = stamps();
    // Guards the comparison at the end, where a file missing from both runs would count as
    // unchanged.
    for (const auto& [file, stamp] : first) EXPECT_GT(stamp, 0) << file;

    ASSERT_EQ(launchOnce("second.log"), "Hooks installed");
    // Map equality covers names and times together, so a single rewritten file fails it even if
    // its content came out the same.
    EXPECT_EQ(stamps(), first);
}

#endif

} // namespace torvel
