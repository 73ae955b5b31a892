#include "Torvel/Installer/HookInstaller.h"

#include "Support/TemporaryFolder.h"
#include "TorvelCore/AccountUsage/ClaudeConfigPaths.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace torvel {

namespace {

std::string contents(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    std::stringstream buffer;
    buffer << stream.rdbuf();
    return buffer.str();
}

long long modified(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return -1;
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

// The process's home and settings pointed at a fixture home for one test.
class FixtureHome {
public:
    FixtureHome() : previousHome(TorvelHome::current()), previousDefaults(SettingsStore::defaultsOverride()) {
        TorvelHome::setCurrent(TorvelHome(folder.path()));
        SettingsStore::setDefaultsOverride(UserDefaults::atFilePath(folder.path() + "/defaults.json"));
        ::setenv("CLAUDE_CONFIG_DIR", (folder.path() + "/.claude").c_str(), 1);
        ::unsetenv("CODEX_HOME");
        ClaudeConfigPaths::invalidateCache();
    }
    ~FixtureHome() {
        TorvelHome::setCurrent(previousHome);
        SettingsStore::setDefaultsOverride(previousDefaults);
        ::unsetenv("CLAUDE_CONFIG_DIR");
        ClaudeConfigPaths::invalidateCache();
    }

    testing::TemporaryFolder folder;

private:
    TorvelHome previousHome;
    std::shared_ptr<UserDefaults> previousDefaults;
};

} // namespace

TEST(HookInstaller, liveInstallConnectsTheAgentsOnceAndASecondLaunchWritesNothing) {
    FixtureHome home;
    const std::string claude = home.folder.write(".claude/settings.json", "{\n  \"model\": \"opus\"\n}\n");
    const std::string gemini = home.folder.write(".gemini/settings.json", "{}\n");
    for (const char* agent : {".config/opencode", ".pi/agent", ".omp/agent", ".openclaw"}) {
        std::filesystem::create_directories(home.folder.file(agent));
    }
    const HookInstaller installer = HookInstaller::live();
    EXPECT_TRUE(installer.install());
    // The plugins come from the resources compiled into the app.
    const std::string resources = std::string(TORVEL_RESOURCES_DIR) + "/plugins/";
    for (const auto& [installed, resource] : std::vector<std::pair<const char*, const char*>>{
             {".config/opencode/plugins/torvel.js", "torvel-opencode.js"},
             {".pi/agent/extensions/torvel.ts", "torvel-pi.ts"},
             {".omp/agent/extensions/torvel.ts", "torvel-pi.ts"},
             {".openclaw/torvel-plugin/index.ts", "torvel-openclaw/index.ts"},
             {".openclaw/torvel-plugin/openclaw.plugin.json", "torvel-openclaw/openclaw.plugin.json"},
             {".openclaw/torvel-plugin/package.json", "torvel-openclaw/package.json"}}) {
        EXPECT_EQ(contents(home.folder.file(installed)), contents(resources + resource)) << installed;
    }
    EXPECT_NE(contents(claude).find("~/.torvel/torvel-hook.sh"), std::string::npos) << contents(claude);
    EXPECT_NE(contents(gemini).find("--source gemini --event BeforeTool"), std::string::npos) << contents(gemini);
    const long long claudeStamp = modified(claude);
    const long long geminiStamp = modified(gemini);
    EXPECT_TRUE(installer.install());
    EXPECT_EQ(modified(claude), claudeStamp);
    EXPECT_EQ(modified(gemini), geminiStamp);
    EXPECT_TRUE(installer.verifyAndRepair(SettingsStore::defaults()).empty());
    EXPECT_EQ(modified(gemini), geminiStamp);
}

TEST(HookInstaller, theBundledBridgeIsFoundBesideTheAppOrInTheBuildTree) {
    testing::TemporaryFolder folder;
    EXPECT_EQ(HookInstaller::bundledBridgePath(folder.file("Torvel")), std::nullopt);
    const std::string built = folder.write("TorvelBridge/torvel-bridge", "#!/bin/sh\n");
    ::chmod(built.c_str(), 0755);
    std::filesystem::create_directories(folder.file("Torvel"));
    EXPECT_EQ(HookInstaller::bundledBridgePath(folder.file("Torvel")), folder.file("Torvel") + "/../TorvelBridge/torvel-bridge");
    const std::string beside = folder.write("Torvel/torvel-bridge", "#!/bin/sh\n");
    ::chmod(beside.c_str(), 0755);
    EXPECT_EQ(HookInstaller::bundledBridgePath(folder.file("Torvel")), beside);
}

} // namespace torvel
