/*
 * Launches the built app as a separate process in a throwaway home and judges it by what it leaves
 * outside itself: its exit status, socket, log, saved sessions and settings file. One test starts
 * it, stops it with SIGTERM and inspects the files; the other starts a second copy beside a
 * running one and then sends an event to the first. Each launch of the app in a test shares one
 * environment, which is what makes the copies compete. The code is compiled only when both program
 * paths are defined.
 */
#include "Torvel/Settings/Migrations/ClaudeAppMascotMigration.h"
#include "Torvel/Settings/Migrations/ClaudeAppSwitchMigration.h"
#include "Torvel/Settings/Migrations/CodexAppSectionMigration.h"
#include "Torvel/Settings/Migrations/DefaultsMigration.h"
#include "Torvel/Settings/Migrations/SettingsLayoutMigration.h"
#include "Torvel/Settings/SettingsManager.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/JSON.h"
#include "Torvel/Settings/Migrations/TabsMigration.h"
#include "Torvel/Settings/Migrations/TerminalSectionMigration.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include "Support/TemporaryFolder.h"
#include "Support/ExecVectors.h"
#include "Support/ProgramRun.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(TORVEL_APP_BINARY) && defined(TORVEL_BRIDGE_BINARY)

namespace torvel {
namespace {

using testing::ProgramRun;
using testing::waitFor;

class TorvelAppLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.empty());
        for (const char* sub : {"home", "config", "runtime"}) std::filesystem::create_directories(folder + "/" + sub);
        std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
        // Filled in here, unlike folder, so environment() gives a usable socket path only once
        // SetUp has run.
        socketPath = folder + "/hook.sock";
    }

    // The home, config and runtime folders all lie in the temporary folder, which keeps the run
    // away from the user's own files and from a copy already running on the machine.
    std::map<std::string, std::string> environment() const {
        return {
            {"HOME", folder + "/home"},
            {"XDG_CONFIG_HOME", folder + "/config"},
            {"XDG_RUNTIME_DIR", folder + "/runtime"},
            {"TORVEL_SOCKET_PATH", socketPath},
            {"QT_QPA_PLATFORM", "offscreen"},
            {"TORVEL_LOG_STDERR", "1"},
            {"PATH", "/usr/bin:/bin"},
        };
    }

    // A second copy needs an errorName of its own, so that its messages can be told from those of
    // the first.
    std::unique_ptr<ProgramRun> launchApp(const std::string& errorName = "app.log") const {
        return std::make_unique<ProgramRun>(std::vector<std::string>{TORVEL_APP_BINARY}, environment(),
                                            folder + "/" + errorName);
    }

    bool socketExists() const { return std::filesystem::is_socket(socketPath); }

    // A log that does not exist reads as empty text.
    std::string errors(const std::string& name = "app.log") const {
        std::ifstream file(folder + "/" + name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Declared before folder, which is initialised from it.
    torvel::testing::TemporaryFolder temporary{"torvel-app"};
    std::string folder = temporary.path();
    std::string socketPath;
};

TEST_F(TorvelAppLaunch, startsListensAndOnSigtermSavesAndLeavesNoSocketOrRegisteredDefaultBehind) {
    std::unique_ptr<ProgramRun> app = launchApp();
    ASSERT_TRUE(app->started());
    // The signal is sent only after the socket is there; an earlier one could strike while the app
    // was still starting.
    ASSERT_TRUE(waitFor([&] { return socketExists(); }, 30)) << errors();

    app->signal(SIGTERM);
    ASSERT_TRUE(app->ends(15)) << errors();
    EXPECT_EQ(app->exitStatus, 0) << errors();
    EXPECT_FALSE(std::filesystem::exists(socketPath)) << "the socket goes with the app";
    EXPECT_TRUE(std::filesystem::exists(folder + "/home/.torvel/sessions.json")) << errors();

    const std::string defaultsPath = folder + "/config/torvel/es.mirelund.skerrow.json";
    // A missing file becomes empty bytes, which are no JSON object, so the assertion below reports
    // it with the path and the app's log.
    const Bytes storedBytes = FileContents::read(defaultsPath).value_or(Bytes());
    const std::optional<JSON> stored = JSONReading::parse(asStringView(storedBytes));
    ASSERT_TRUE(stored && stored->is_object()) << defaultsPath << "\n" << errors();
    // The home began empty, so these keys can only come from this launch: each migration must
    // leave its marker even with no old settings to move.
    for (const std::string_view marker :
         {DefaultsMigration::markerKey, CodexAppSectionMigration::markerKey, TerminalSectionMigration::markerKey,
          TabsMigration::markerKey, SettingsLayoutMigration::markerKey, ClaudeAppSwitchMigration::markerKey,
          ClaudeAppMascotMigration::markerKey}) {
        EXPECT_TRUE(stored->contains(std::string(marker))) << marker;
    }
    // Registered defaults answer from the registration domain and are never written.
    const std::shared_ptr<UserDefaults> registered = UserDefaults::atFilePath(folder + "/registered.json");
    // This store has a file path of its own and no value is set in it, so a key it answers for is
    // a registered default.
    SettingsManager::registerDefaults(*registered);
    for (const auto& [key, value] : stored->items()) {
        // Goes through what the app wrote, not through the defaults, so any registered key in the
        // file fails here by name. The markers pass because they are not registered.
        EXPECT_FALSE(registered->objectForKey(key)) << "registered key written: " << key;
    }
}

TEST_F(TorvelAppLaunch, aSecondCopyEndsAtOnceAndTheFirstKeepsServing) {
    std::unique_ptr<ProgramRun> first = launchApp();
    // The first copy must be listening before the second starts; otherwise either of them could
    // turn out to be the one that stays.
    ASSERT_TRUE(waitFor([&] { return socketExists(); }, 30)) << errors();

    std::unique_ptr<ProgramRun> second = launchApp("second.log");
    // No signal is sent to this copy: it has to end by itself.
    ASSERT_TRUE(second->ends(10)) << errors("second.log");
    EXPECT_EQ(second->exitStatus, 0);
    // Status 0 is also what a normal quit gives, so the message is what shows why this copy ended.
    EXPECT_NE(errors("second.log").find("already running"), std::string::npos) << errors("second.log");
    EXPECT_TRUE(socketExists()) << "the first copy keeps its socket";

    // Sent after the second copy has gone, so the session id can reach the saved file only through
    // the first.
    ProgramRun bridge({TORVEL_BRIDGE_BINARY, "--source", "claude"},
                      {{"HOME", folder + "/home"},
                       {"XDG_CONFIG_HOME", folder + "/config"},
                       {"TORVEL_SOCKET_PATH", socketPath},
                       {"PATH", "/usr/bin:/bin"}},
                      folder + "/bridge.log",
                      R"({"hook_event_name":"SessionStart","session_id":"after-second-copy","cwd":"/w"})");
    ASSERT_TRUE(bridge.ends(10));

    // The sessions are read only after this copy has ended, when its save at quit is done.
    first->signal(SIGTERM);
    ASSERT_TRUE(first->ends(15)) << errors();
    const std::optional<Bytes> saved = FileContents::read(folder + "/home/.torvel/sessions.json");
    ASSERT_TRUE(saved) << errors();
    EXPECT_NE(std::string(asStringView(*saved)).find("after-second-copy"), std::string::npos)
        << "the event reached the first copy";
}

} // namespace
} // namespace torvel

#endif
