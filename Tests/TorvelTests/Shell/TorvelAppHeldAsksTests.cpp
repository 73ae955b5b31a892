/*
 * Runs the built app against 2000 bridge processes that each hold a permission request, then
 * checks that a further event is still taken and that SIGTERM ends the app and frees every bridge.
 * The programs meet at one socket path inside a temporary folder, which the environment maps hand
 * to each. The test follows the app from outside: the socket file shows it has come up,
 * sessions.json shows which sessions it has saved, and app.log explains a failure. The code is
 * compiled only when both program paths are defined.
 */
#include "Torvel/Shell/QuitGate.h"
#include "TorvelCore/Support/FileContents.h"

#include "Support/BridgeRun.h"
#include "Support/ProgramRun.h"
#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

#if defined(TORVEL_APP_BINARY) && defined(TORVEL_BRIDGE_BINARY)

namespace torvel {
namespace {

using testing::BridgeRun;
using testing::ProgramRun;
using testing::waitFor;

// Gives the session ids held-0 to held-1999, the least hard file limit of 2256 and the number of
// bridges that must be released.
constexpr int heldAskCount = 2000;

// The real app and thousands of real bridges, each holding a permission request open, as agents
// waiting on the user would.
class TorvelAppHeldAsks : public ::testing::Test {
protected:
    // Must raise the limit before a test starts the app, since a child process inherits the limits
    // its parent has at that time.
    void SetUp() override {
        ASSERT_FALSE(folder.empty());
        for (const char* sub : {"home", "config", "runtime"}) std::filesystem::create_directories(folder + "/" + sub);
        std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
        // One pipe per bridge here, one socket per bridge in the app.
        rlimit limit{};
        ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        // An ordinary process can raise its soft limit only as far as the hard one, so the hard
        // limit is checked first: 2000 + 256 descriptors.
        ASSERT_GE(limit.rlim_max, static_cast<rlim_t>(heldAskCount + 256)) << "the hard open-file limit is too low";
        limit.rlim_cur = limit.rlim_max;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    }

    // Built on the bridges' map so that both sides share the home and the socket path; a path
    // changed in only one of them would keep them from meeting.
    std::map<std::string, std::string> appEnvironment() const {
        std::map<std::string, std::string> environment = bridgeEnvironment();
        environment["XDG_RUNTIME_DIR"] = folder + "/runtime";
        // Lets the Qt app run on a machine without a display.
        environment["QT_QPA_PLATFORM"] = "offscreen";
        environment["TORVEL_LOG_STDERR"] = "1";
        return environment;
    }

    std::map<std::string, std::string> bridgeEnvironment() const {
        return {{"HOME", folder + "/home"},
                {"XDG_CONFIG_HOME", folder + "/config"},
                {"TORVEL_SOCKET_PATH", socketPath},
                {"PATH", "/usr/bin:/bin"}};
    }

    // Each index gets its own session and working folder: 7 gives held-7 and /w/held-7.
    static std::string permissionRequest(int index) {
        const std::string id = "held-" + std::to_string(index);
        return R"({"hook_event_name":"PermissionRequest","session_id":")" + id +
               R"(","tool_name":"Bash","tool_input":{"command":"make test"},"cwd":"/w/)" + id + R"("})";
    }

    // Gives an empty text when the log does not exist yet, so it can be used in any failure
    // message.
    std::string errors() const {
        std::ifstream file(folder + "/app.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    bool socketExists() const { return std::filesystem::is_socket(socketPath); }

    // The order of these three matters: each is initialised from the one before it.
    torvel::testing::TemporaryFolder temporary{"torvel-held"};
    std::string folder = temporary.path();
    std::string socketPath = folder + "/hook.sock";
};

TEST_F(TorvelAppHeldAsks, withTwoThousandAsksHeldAPlainEventLandsAndAQuitEndsTheAppAndReleasesEveryBridge) {
    ProgramRun app({TORVEL_APP_BINARY}, appEnvironment(), folder + "/app.log");
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(waitFor([&] { return socketExists(); }, 30)) << errors();

    std::vector<std::unique_ptr<BridgeRun>> bridges;
    bridges.reserve(heldAskCount);
    for (int index = 0; index < heldAskCount; ++index) {
        bridges.push_back(std::make_unique<BridgeRun>(bridgeEnvironment(), permissionRequest(index)));
        ASSERT_TRUE(bridges.back()->started()) << "bridge " << index;
    }
    // Every card is saved once the app has them all; only then does the quit meet every ask held.
    const std::string sessionsPath = folder + "/home/.torvel/sessions.json";
    // The quotes are part of the search, so held-199 is not found inside held-1999. A file that
    // cannot be read yet counts as not holding the id, and the wait goes on.
    const auto savedHolds = [&](const std::string& id) {
        const std::optional<Bytes> saved = FileContents::read(sessionsPath);
        return saved && std::string(asStringView(*saved)).find("\"" + id + "\"") != std::string::npos;
    };
    ASSERT_TRUE(waitFor([&] { return savedHolds("held-" + std::to_string(heldAskCount - 1)); }, 600)) << errors();

    // A plain event still reaches the busy app while every ask is held.
    ProgramRun plain({TORVEL_BRIDGE_BINARY, "--source", "claude"}, bridgeEnvironment(), folder + "/plain.log",
                     R"({"hook_event_name":"SessionStart","session_id":"plain-while-held","cwd":"/w/plain"})");
    ASSERT_TRUE(plain.ends(30));

    // A bridge that had already ended would later be counted as released by the quit, so none may
    // be gone at this point.
    for (const auto& bridge : bridges) EXPECT_FALSE(bridge->poll()) << "a bridge left before the quit";

    // Taken before the signal, so the recorded time covers both the app's end and the release of
    // the last bridge.
    const auto quitAt = std::chrono::steady_clock::now();
    app.signal(SIGTERM);
    // The gate promises an end within its bound; the waits are generous for a loaded machine.
    ASSERT_TRUE(app.ends(QuitGate::boundSeconds + 30)) << errors();
    EXPECT_EQ(app.exitStatus, 0) << errors();
    int released = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            // The wait calls this repeatedly and each round counts afresh. Without the reset,
            // rounds of 1200 and 1500 would add up to 2700 and miss 2000 for good.
            released = 0;
            for (const auto& bridge : bridges) released += bridge->poll() ? 1 : 0;
            return released == heldAskCount;
        },
        30))
        << released << " of " << heldAskCount << " bridges released";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - quitAt).count();
    // Kept in the test's report as a measurement; no limit is checked against it.
    RecordProperty("quitSeconds", std::to_string(seconds));
    for (const auto& bridge : bridges) EXPECT_EQ(bridge->exitStatus, 0);

    // Read after the app has ended, when the file has its final content.
    EXPECT_TRUE(savedHolds("plain-while-held")) << "the plain event's card was saved at quit";
}

} // namespace
} // namespace torvel

#endif
