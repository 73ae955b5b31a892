#include "Support/EventLoop.h"
#include "Torvel/HookServer/HookServer.h"
#include "TorvelTests/HookServer/RecordingHookIntake.h"
#include "Torvel/Remote/RemoteInstaller.h"
#include "Torvel/Remote/SSHForwarder.h"
#include "Support/OpenSSHServer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>

namespace torvel {
namespace {

using testing::OpenSSHServer;
using testing::RecordingHookIntake;
using testing::runEventLoopUntil;

// Every regular file under a folder, by path, with its bytes.
std::map<std::string, std::string> filesUnder(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().string()] = bytes.str();
    }
    return files;
}

// Puts the test's ssh client first on PATH for as long as it lives.
class ClientOnPath {
public:
    explicit ClientOnPath(const std::string& folder) : saved(std::getenv("PATH") ? std::getenv("PATH") : "") {
        ::setenv("PATH", (folder + ":" + saved).c_str(), 1);
    }
    ~ClientOnPath() { ::setenv("PATH", saved.c_str(), 1); }

private:
    std::string saved;
};

// Runs a blocking call on a thread while the main loop keeps serving the hook socket.
template <typename Call>
auto whileServing(Call call) {
    auto result = std::async(std::launch::async, std::move(call));
    runEventLoopUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 90);
    return result.get();
}

TEST(RemoteHostEndToEnd, installsHooksForwardsAnEventWithTheListenersIdentityAndReinstallsByteForByte) {
    std::string skipReason;
    std::unique_ptr<OpenSSHServer> sshd = OpenSSHServer::start(skipReason);
    if (!sshd) GTEST_SKIP() << "no OpenSSH server for this test: " << skipReason;
    ClientOnPath client(sshd->clientBinFolder);

    // An agent present on the remote side, so the installer has something to connect.
    ASSERT_EQ(sshd->run("mkdir -p ~/.claude").exitStatus, 0);

    RemoteHost host{"6F1C2B1E-5A43-4C8F-9D1E-2B7A0C9E4F11", "Build box", "127.0.0.1", sshd->user, sshd->port,
                    sshd->identityFile, false, "", ""};
    RecordingHookIntake intake;
    HookServer server(intake, [&] { return std::vector<RemoteHost>{host}; });

    const std::string remoteSocket = whileServing([&] { return RemoteInstaller::prepareRemoteSocketPath(host); });
    EXPECT_EQ(remoteSocket, "/tmp/torvel-" + std::to_string(sshd->uid) + ".sock");
    const std::optional<std::string> localEndpoint = server.openRemoteEndpoint(host.id);
    ASSERT_TRUE(localEndpoint);

    SSHForwarder forwarder;
    forwarder.connect(host, *localEndpoint, remoteSocket);
    ASSERT_TRUE(runEventLoopUntil(
        [&] { return forwarder.status().kind != SSHForwarder::Status::Kind::connecting; }, 20));
    ASSERT_EQ(forwarder.status(), SSHForwarder::Status::connected()) << forwarder.status().message;
    ASSERT_TRUE(runEventLoopUntil([&] { return sshd->run("test -S " + remoteSocket).exitStatus == 0; }, 10))
        << "the reverse forward never bound the remote socket";

    const RemoteInstallResult first = whileServing([&] { return RemoteInstaller::installAll(host, remoteSocket); });
    ASSERT_TRUE(first.installedHooks()) << first.message();
    EXPECT_TRUE(std::filesystem::exists(sshd->home + "/.torvel/torvel-remote-hook.py"));
    const std::map<std::string, std::string> installed = filesUnder(sshd->home);
    const std::string settingsPath = sshd->home + "/.claude/settings.json";
    ASSERT_TRUE(installed.count(settingsPath));

    // The remote agent runs its hook command exactly as installed, with a payload that claims
    // another host: the listener's identity wins.
    const JSON settings = JSON::parse(installed.at(settingsPath));
    const std::string hookCommand = settings["hooks"]["Stop"][0]["hooks"][0]["command"].get<std::string>();
    const CommandResult sent = whileServing([&] {
        return sshd->run("printf '%s' '{\"hook_event_name\":\"Stop\",\"session_id\":\"remote-s1\","
                         "\"_remote_host_id\":\"spoofed\"}' | " + hookCommand);
    });
    EXPECT_EQ(sent.exitStatus, 0) << sent.standardError;
    ASSERT_TRUE(runEventLoopUntil([&] { return !intake.events.empty(); }, 10));
    const HookEvent& event = intake.events.front();
    EXPECT_EQ(event.eventName, "Stop");
    EXPECT_EQ(event.rawJSON.value("_remote_host_id", ""), host.id);
    EXPECT_EQ(event.rawJSON.value("_remote_host_name", ""), host.name);
    EXPECT_EQ(event.rawJSON.value("_source", ""), "claude");
    EXPECT_EQ(event.sessionId, "remote:" + host.id + ":remote-s1");

    const RemoteInstallResult second = whileServing([&] { return RemoteInstaller::installAll(host, remoteSocket); });
    ASSERT_TRUE(second.installedHooks()) << second.message();
    EXPECT_EQ(filesUnder(sshd->home), installed);

    forwarder.disconnect();
    server.closeRemoteEndpoint(host.id);
}

} // namespace
} // namespace torvel
