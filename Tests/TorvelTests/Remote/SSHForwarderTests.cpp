#include "Torvel/Remote/SSHForwarder.h"

#include "Support/EventLoop.h"
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Log/Log.h"
#include "Support/OpenSSHServer.h"
#include "TorvelCore/Log/RecordingLogSink.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/TorvelHome.h"

#include "Support/TemporaryFolder.h"
#include "Support/ProcessEnd.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace torvel {

void PrintTo(const SSHForwarder::Status& status, std::ostream* out) {
    static const char* const names[] = {"disconnected", "connecting", "connected", "failed"};
    *out << names[static_cast<int>(status.kind)];
    if (status.kind == SSHForwarder::Status::Kind::failed) *out << "(\"" << status.message << "\")";
}

} // namespace torvel

using namespace torvel;
using torvel::testing::runEventLoopFor;
using torvel::testing::runEventLoopUntil;
using Status = SSHForwarder::Status;
using Clock = std::chrono::steady_clock;

namespace {

using torvel::testing::endsWithin;

void setVariable(const char* name, const std::optional<std::string>& value) {
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
}

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

struct Descriptor {
    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    int fd;
};

// One run of a fake ssh, as it logged itself.
struct Call {
    std::string role;  // "cleanup" or "tunnel"
    pid_t pid = 0;
    std::string authSocket;
    std::string fake;  // which fake ran
};

// Stand-ins for ssh in a temporary folder put first on PATH, each running the shell text it was
// given for the cleanup or for the tunnel and logging every run. The home is a temporary folder
// too. When it goes, every process a fake started must have ended.
class FakeSSH {
public:
    FakeSSH(const std::string& cleanup, const std::string& tunnel) {
        std::filesystem::create_directories(folder + "/home");
        savedPath = variable("PATH");
        savedAuthSocket = variable("SSH_AUTH_SOCK");
        savedHome = TorvelHome::current();
        TorvelHome::setCurrent(TorvelHome(home()));
        logSink = std::make_shared<RecordingLogSink>();
        savedSink = Log::installSink(logSink);
        usePath(fake("main", cleanup, tunnel) + ":/usr/bin:/bin");
    }

    FakeSSH(const FakeSSH&) = delete;
    FakeSSH& operator=(const FakeSSH&) = delete;

    ~FakeSSH() {
        for (const Call& call : calls()) {
            EXPECT_TRUE(endsWithin(call.pid, std::chrono::seconds(5))) << call.role << " " << call.pid;
        }
        Log::installSink(savedSink);
        TorvelHome::setCurrent(savedHome);
        setVariable("PATH", savedPath);
        setVariable("SSH_AUTH_SOCK", savedAuthSocket);
    }

    // A folder holding an "ssh" named `name`; gives the folder.
    std::string fake(const std::string& name, const std::string& cleanup, const std::string& tunnel) const {
        const std::string bin = folder + "/" + name;
        std::filesystem::create_directories(bin);
        std::ofstream script(bin + "/ssh");
        script << "#!/bin/sh\n"
               << "if [ \"$1\" = -N ]; then role=tunnel; else role=cleanup; fi\n"
               << "echo \"$role $$ ${SSH_AUTH_SOCK-unset} " << name << "\" >> " << logPath() << "\n"
               << "if [ $role = cleanup ]; then\n:\n" << cleanup << "\nelse\n:\n" << tunnel << "\nfi\n";
        script.close();
        ::chmod((bin + "/ssh").c_str(), 0700);
        return bin;
    }

    void usePath(const std::string& path) const { ::setenv("PATH", path.c_str(), 1); }

    std::vector<Call> calls() const {
        std::vector<Call> found;
        std::ifstream log(logPath());
        std::string line;
        while (std::getline(log, line)) {
            std::istringstream fields(line);
            Call call;
            fields >> call.role >> call.pid >> call.authSocket >> call.fake;
            if (call.pid > 0) found.push_back(call);
        }
        return found;
    }

    std::size_t count(const std::string& role) const {
        std::size_t counted = 0;
        for (const Call& call : calls()) counted += call.role == role;
        return counted;
    }

    std::optional<Call> first(const std::string& role) const {
        for (const Call& call : calls()) {
            if (call.role == role) return call;
        }
        return std::nullopt;
    }

    std::string home() const { return folder + "/home"; }
    std::string logPath() const { return folder + "/calls"; }

private:
    torvel::testing::TemporaryFolder temporary{"skerrow-ssh"};

public:
    const std::string folder = temporary.path();
    std::shared_ptr<RecordingLogSink> logSink;

private:
    std::optional<std::string> savedPath;
    std::optional<std::string> savedAuthSocket;
    TorvelHome savedHome{"/"};
    std::shared_ptr<LogSink> savedSink;
};

// Every status a forwarder reports, with when it came.
struct StatusLog {
    explicit StatusLog(SSHForwarder& forwarder) {
        forwarder.onStatusChange = [this](const Status& status) {
            statuses.push_back(status);
            times.push_back(Clock::now());
        };
    }
    bool reaches(const Status& status, double seconds = 5) {
        return runEventLoopUntil([&] { return !statuses.empty() && statuses.back() == status; }, seconds);
    }
    std::vector<Status> statuses;
    std::vector<Clock::time_point> times;
};

RemoteHost makeHost() {
    RemoteHost host;
    host.id = "6F1C1F5C-0000-4000-8000-000000000001";
    host.name = "Box";
    host.host = "box.example";
    host.user = "me";
    return host;
}

const std::string localSocket = "/run/user/1000/torvel/remote-1.sock";
const std::string remoteSocket = "/tmp/torvel-me/hook.sock";

} // namespace

TEST(SSHForwarder, buildsTheTunnelAndCleanupArgumentLists) {
    RemoteHost plain = makeHost();
    plain.identityFile = " \n";
    RemoteHost full = makeHost();
    full.user = " me ";
    full.host = "box.example\n";
    full.port = 2222;
    full.identityFile = " ~/.ssh/id key\n";

    const std::vector<std::string> fixed = {
        "-N", "-T", "-o", "BatchMode=yes", "-o", "ExitOnForwardFailure=yes", "-o", "ServerAliveInterval=15",
        "-o", "ServerAliveCountMax=2", "-o", "StreamLocalBindUnlink=yes", "-o", "ControlMaster=no",
        "-o", "ControlPath=none"};
    const auto joined = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::string forward = remoteSocket + ":" + localSocket;
    const std::string removal = "rm -f -- '" + remoteSocket + "'";

    EXPECT_EQ(SSHForwarder::buildArguments(plain, localSocket, remoteSocket),
              joined(fixed, {"-R", forward, "--", "me@box.example"}));
    EXPECT_EQ(SSHForwarder::buildArguments(full, localSocket, remoteSocket),
              joined(fixed, {"-p", "2222", "-i", "~/.ssh/id key", "-R", forward, "--", "me@box.example"}));
    EXPECT_EQ(SSHForwarder::cleanupArguments(plain, remoteSocket),
              (std::vector<std::string>{"-o", "BatchMode=yes", "-o", "ConnectTimeout=5", "--", "me@box.example",
                                        removal}));
    EXPECT_EQ(SSHForwarder::cleanupArguments(full, remoteSocket),
              (std::vector<std::string>{"-o", "BatchMode=yes", "-o", "ConnectTimeout=5", "-p", "2222", "-i",
                                        "~/.ssh/id key", "--", "me@box.example", removal}));
}

TEST(SSHForwarder, refusesAnEmptyOrOptionLikeTargetWithoutRunningSSH) {
    FakeSSH fake(":", "exec sleep 30");
    struct Case {
        const char* name;
        std::string user;
        std::string host;
    };
    const Case cases[] = {
        {"blank user and host", " ", " \n"},
        {"host read as an option", "", "-oProxyCommand=touch /tmp/owned"},
        {"user read as an option", " -F/dev/null", "box.example"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        SSHForwarder forwarder;
        StatusLog log(forwarder);
        RemoteHost host = makeHost();
        host.user = testCase.user;
        host.host = testCase.host;
        forwarder.connect(host, localSocket, remoteSocket);
        runEventLoopFor(0.5);
        EXPECT_EQ(log.statuses, std::vector<Status>{Status::failed("invalid host")});
    }
    EXPECT_TRUE(fake.calls().empty());
}

TEST(SSHForwarder, givesBothCommandsTheAgentSocketWithTheTildeExpanded) {
    FakeSSH fake(":", "exec sleep 30");
    ::setenv("SSH_AUTH_SOCK", "/inherited/agent.sock", 1);
    struct Case {
        const char* name;
        std::string authSocket;
        std::optional<std::string> inherited;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"tilde", " ~/agent.sock\n", "/inherited/agent.sock", fake.home() + "/agent.sock"},
        {"absolute", "/run/agent.sock ", std::nullopt, "/run/agent.sock"},
        {"blank keeps the inherited one", " ", "/inherited/agent.sock", "/inherited/agent.sock"},
        {"blank and none inherited", "", std::nullopt, std::nullopt},
        {"another user's tilde is not ours", "~other/agent.sock", std::nullopt, "~other/agent.sock"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        setVariable("SSH_AUTH_SOCK", testCase.inherited);
        RemoteHost host = makeHost();
        host.authSocket = testCase.authSocket;
        const auto environment = SSHForwarder::buildEnvironment(host);
        const auto found = environment.find("SSH_AUTH_SOCK");
        EXPECT_EQ(found == environment.end() ? std::nullopt : std::optional<std::string>(found->second),
                  testCase.expected);
        EXPECT_EQ(environment.at("PATH"), *variable("PATH"));
    }

    // And the child processes really get it.
    ::setenv("SSH_AUTH_SOCK", "/inherited/agent.sock", 1);
    SSHForwarder forwarder;
    StatusLog log(forwarder);
    RemoteHost host = makeHost();
    host.authSocket = "~/agent.sock";
    forwarder.connect(host, localSocket, remoteSocket);
    ASSERT_TRUE(log.reaches(Status::connected()));
    forwarder.disconnect();
    const auto calls = fake.calls();
    ASSERT_EQ(calls.size(), 2u);
    for (const Call& call : calls) EXPECT_EQ(call.authSocket, fake.home() + "/agent.sock") << call.role;
}

TEST(SSHForwarder, reportsALoginRefusalWithItsLineAndThenTheExit) {
    FakeSSH fake(":", "echo 'me@box.example: Permission denied (publickey).' >&2; exit 255");
    SSHForwarder forwarder;
    StatusLog log(forwarder);
    forwarder.connect(makeHost(), localSocket, remoteSocket);
    ASSERT_TRUE(log.reaches(Status::failed("ssh exited (255)")));
    runEventLoopFor(0.5);  // past the start check
    EXPECT_EQ(log.statuses, (std::vector<Status>{Status::connecting(),
                                                 Status::failed("me@box.example: Permission denied (publickey)."),
                                                 Status::failed("ssh exited (255)")}));
    EXPECT_EQ(fake.count("cleanup"), 1u);
    EXPECT_EQ(fake.count("tunnel"), 1u);
}

TEST(SSHForwarder, aWarningGivesWayToConnectedAtTheStartCheck) {
    FakeSSH fake(":", "echo \"Warning: Permanently added 'box.example' to the list of known hosts.\" >&2; "
                      "sleep 0.6; echo 'late noise' >&2; exec sleep 30");
    SSHForwarder forwarder;
    StatusLog log(forwarder);
    forwarder.connect(makeHost(), localSocket, remoteSocket);
    ASSERT_TRUE(log.reaches(Status::connected()));
    runEventLoopFor(0.6);  // the late line is read and dropped
    const std::vector<Status> expected = {
        Status::connecting(), Status::failed("Warning: Permanently added 'box.example' to the list of known hosts."),
        Status::connected()};
    ASSERT_EQ(log.statuses, expected);
    EXPECT_GE(log.times[2] - log.times[0], std::chrono::milliseconds(350));

    const auto tunnel = fake.first("tunnel");
    ASSERT_TRUE(tunnel);
    forwarder.disconnect();
    EXPECT_EQ(log.statuses.back(), Status::disconnected());
    EXPECT_TRUE(endsWithin(tunnel->pid, std::chrono::seconds(2)));
    runEventLoopFor(0.2);  // the exit after a disconnect changes nothing
    EXPECT_EQ(log.statuses.size(), 4u);
}

TEST(SSHForwarder, aTunnelThatEndsLaterFailsWithItsTerminationStatus) {
    struct Case {
        const char* name;
        std::string tunnel;
        std::string message;
    };
    const Case cases[] = {
        {"exit status", "sleep 0.6; exit 3", "ssh exited (3)"},
        {"killed", "sleep 0.6; kill -KILL $$", "ssh exited (9)"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeSSH fake(":", testCase.tunnel);
        SSHForwarder forwarder;
        StatusLog log(forwarder);
        forwarder.connect(makeHost(), localSocket, remoteSocket);
        ASSERT_TRUE(log.reaches(Status::failed(testCase.message)));
        EXPECT_EQ(log.statuses,
                  (std::vector<Status>{Status::connecting(), Status::connected(), Status::failed(testCase.message)}));
    }
}

TEST(SSHForwarder, twoQuickConnectsLaunchOneTunnel) {
    FakeSSH fake("sleep 0.3", "exec sleep 30");
    SSHForwarder forwarder;
    StatusLog log(forwarder);
    forwarder.connect(makeHost(), localSocket, remoteSocket);
    forwarder.connect(makeHost(), localSocket, remoteSocket);
    ASSERT_TRUE(log.reaches(Status::connected()));
    runEventLoopFor(0.6);
    EXPECT_EQ(log.statuses, (std::vector<Status>{Status::connecting(), Status::disconnected(), Status::connecting(),
                                                 Status::connected()}));
    EXPECT_EQ(fake.count("cleanup"), 2u);
    EXPECT_EQ(fake.count("tunnel"), 1u);
    forwarder.disconnect();
}

TEST(SSHForwarder, disconnectDuringTheCleanupStartsNoTunnel) {
    FakeSSH fake("sleep 0.4", "exec sleep 30");
    SSHForwarder forwarder;
    StatusLog log(forwarder);
    forwarder.connect(makeHost(), localSocket, remoteSocket);
    ASSERT_TRUE(runEventLoopUntil([&] { return fake.count("cleanup") == 1; }));
    forwarder.disconnect();
    const auto cleanup = fake.first("cleanup");
    EXPECT_TRUE(endsWithin(cleanup->pid, std::chrono::seconds(3)));
    runEventLoopFor(0.5);
    EXPECT_EQ(fake.count("tunnel"), 0u);
    EXPECT_EQ(log.statuses, (std::vector<Status>{Status::connecting(), Status::disconnected()}));
}

TEST(SSHForwarder, disconnectBeforeTheStartCheckStaysDisconnected) {
    FakeSSH fake(":", "exec sleep 30");
    SSHForwarder forwarder;
    StatusLog log(forwarder);
    forwarder.connect(makeHost(), localSocket, remoteSocket);
    ASSERT_TRUE(runEventLoopUntil([&] { return fake.count("tunnel") == 1; }));
    forwarder.disconnect();
    const auto tunnel = fake.first("tunnel");
    EXPECT_TRUE(endsWithin(tunnel->pid, std::chrono::seconds(2)));
    runEventLoopFor(0.6);
    EXPECT_EQ(log.statuses, (std::vector<Status>{Status::connecting(), Status::disconnected()}));
    EXPECT_EQ(forwarder.status(), Status::disconnected());
}

TEST(SSHForwarder, releasingTheForwarderEndsItsTunnelAndSilencesItsPendingSteps) {
    FakeSSH fake("sleep 0.3", "exec sleep 30");
    {
        SSHForwarder forwarder;
        forwarder.connect(makeHost(), localSocket, remoteSocket);
        ASSERT_TRUE(runEventLoopUntil([&] { return forwarder.status() == Status::connected(); }));
    }
    const auto tunnel = fake.first("tunnel");
    ASSERT_TRUE(tunnel);
    EXPECT_TRUE(endsWithin(tunnel->pid, std::chrono::seconds(2)));

    {
        SSHForwarder forwarder;
        forwarder.connect(makeHost(), localSocket, remoteSocket);
        ASSERT_TRUE(runEventLoopUntil([&] { return fake.count("cleanup") == 2; }));
    }
    runEventLoopFor(0.8);  // the cleanup ends with nobody left to start a tunnel for
    EXPECT_EQ(fake.count("tunnel"), 1u);
}

TEST(SSHForwarder, looksSSHUpOnPathAtEachStart) {
    FakeSSH fake(":", "exec sleep 30");
    const std::string other = fake.fake("other", ":", "exec sleep 30");
    const std::string empty = fake.folder + "/empty";
    std::filesystem::create_directories(empty);

    SSHForwarder forwarder;
    StatusLog log(forwarder);
    forwarder.connect(makeHost(), localSocket, remoteSocket);
    ASSERT_TRUE(log.reaches(Status::connected()));

    fake.usePath(empty);
    forwarder.connect(makeHost(), localSocket, remoteSocket);
    ASSERT_TRUE(log.reaches(Status::failed("ssh launch failed")));
    EXPECT_EQ(fake.logSink->lines().size(), 1u);

    fake.usePath(other + ":/usr/bin:/bin");
    forwarder.connect(makeHost(), localSocket, remoteSocket);
    ASSERT_TRUE(log.reaches(Status::connected()));
    forwarder.disconnect();

    std::vector<std::string> ran;
    for (const Call& call : fake.calls()) ran.push_back(call.role + " " + call.fake);
    EXPECT_EQ(ran, (std::vector<std::string>{"cleanup main", "tunnel main", "cleanup other", "tunnel other"}));
}

TEST(SSHForwarder, cleanupHandsTheRemoteShellThePathAsOneQuotedWord) {
    // The fake plays the remote side: it runs the words after the target with a shell, as sshd does.
    FakeSSH fake("while [ $# -gt 0 ] && [ \"$1\" != -- ]; do shift; done; shift 2; exec /bin/sh -c \"$*\"",
                 "exit 0");
    // A file name holds no slash, so the injected commands name their marker through the environment.
    const std::string marker = fake.folder + "/ran";
    ::setenv("SKERROW_MARKER", marker.c_str(), 1);
    const std::vector<std::string> names = {
        "plain.sock",
        "with space.sock",
        "quote'; touch \"$SKERROW_MARKER\"; echo '.sock",
        "$(touch \"$SKERROW_MARKER\").sock",
        "`touch \"$SKERROW_MARKER\"`.sock",
        "line\nbreak; touch \"$SKERROW_MARKER\"",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = fake.folder + "/sockets/" + name;
        std::filesystem::create_directories(fake.folder + "/sockets");
        std::ofstream(path) << "old";
        ASSERT_TRUE(std::filesystem::exists(path));

        SSHForwarder forwarder;
        StatusLog log(forwarder);
        forwarder.connect(makeHost(), localSocket, path);
        ASSERT_TRUE(log.reaches(Status::failed("ssh exited (0)")));
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_FALSE(std::filesystem::exists(marker));
    }
    ::unsetenv("SKERROW_MARKER");
}

TEST(SSHForwarder, forwardsTheRemoteSocketToTheLocalOneThroughRealSSH) {
    std::string skipReason;
    const auto server = torvel::testing::OpenSSHServer::start(skipReason);
    if (!server) GTEST_SKIP() << skipReason;
    FakeSSH fake(":", ":");  // for its folders, and to put PATH back; the server's own ssh runs
    fake.usePath(server->clientBinFolder + ":/usr/bin:/bin");

    const std::string localPath = fake.folder + "/local.sock";
    const Descriptor listening(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int listener = listening.fd;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, localPath.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 4), 0);

    RemoteHost host = makeHost();
    host.host = "127.0.0.1";
    host.user = server->user;
    host.port = server->port;
    host.identityFile = server->identityFile;
    const std::string remotePath = server->home + "/hook.sock";

    SSHForwarder forwarder;
    StatusLog log(forwarder);
    forwarder.connect(host, localPath, remotePath);
    ASSERT_TRUE(runEventLoopUntil([&] { return std::filesystem::exists(remotePath); }, 10))
        << ::testing::PrintToString(log.statuses);
    ASSERT_TRUE(log.reaches(Status::connected()));

    // A hook on the remote side writes to its socket; the bytes come out of the local one. sshd
    // binds the socket's file before it listens on it, so the hook may meet a refusal at first.
    sockaddr_un remote{};
    remote.sun_family = AF_UNIX;
    std::strncpy(remote.sun_path, remotePath.c_str(), sizeof(remote.sun_path) - 1);
    std::optional<Descriptor> connection;
    int refusal = 0;
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            connection.emplace(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
            if (::connect(connection->fd, reinterpret_cast<sockaddr*>(&remote), sizeof(remote)) == 0) return true;
            refusal = errno;
            return false;
        },
        10))
        << std::strerror(refusal);
    const int client = connection->fd;
    ASSERT_EQ(::write(client, "ping", 4), 4);
    pollfd waiting{listener, POLLIN, 0};
    ASSERT_EQ(::poll(&waiting, 1, 10000), 1);
    const Descriptor acceptedConnection(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
    const int accepted = acceptedConnection.fd;
    ASSERT_GE(accepted, 0);
    char received[4] = {};
    pollfd reading{accepted, POLLIN, 0};
    ASSERT_EQ(::poll(&reading, 1, 10000), 1);
    EXPECT_EQ(::read(accepted, received, sizeof received), 4);
    EXPECT_EQ(std::string(received, 4), "ping");

    forwarder.disconnect();
    EXPECT_EQ(log.statuses, (std::vector<Status>{Status::connecting(), Status::connected(), Status::disconnected()}));
    runEventLoopFor(0.3);

    // A key the server does not know: ssh's own refusal line, then its exit.
    const std::string strangerKey = fake.folder + "/stranger";
    CommandRequest keygen;
    keygen.executable = "/usr/bin/ssh-keygen";
    keygen.arguments = {"-q", "-t", "ed25519", "-N", "", "-f", strangerKey};
    ASSERT_TRUE(CommandRunner().run(keygen).succeeded());
    host.identityFile = strangerKey;
    forwarder.connect(host, localPath, remotePath);
    ASSERT_TRUE(log.reaches(Status::failed("ssh exited (255)"), 10));
    ASSERT_GE(log.statuses.size(), 5u);
    EXPECT_EQ(log.statuses[3], Status::connecting());
    // The refusal line shows while the start is under way; on a slow machine the start check may
    // come first and report connected, after which ssh's output is no longer a failure text.
    for (std::size_t index = 4; index + 1 < log.statuses.size(); ++index) {
        const Status& between = log.statuses[index];
        EXPECT_TRUE(between == Status::connected() ||
                    (between.kind == Status::Kind::failed && Text::contains(between.message, "Permission denied")))
            << ::testing::PrintToString(log.statuses);
    }
}
