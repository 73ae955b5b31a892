#include "Torvel/Remote/SSHForwarder.h"

#include "TorvelCore/Process/ChildProcess.h"
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Process/ProcessEnvironment.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <QTimer>

#include <string_view>
#include <utility>


namespace torvel {
namespace {

// Looked up on PATH at each start, so the user's own ssh (and a test's stand-in) is the one run.
constexpr const char* sshProgram = "ssh";
constexpr double cleanupTimeLimit = 15;
// ssh still running this long after its launch counts as connected.
constexpr int startCheckMilliseconds = 350;

const Log& forwarderLog() {
    static const Log log("SSHForwarder");
    return log;
}

// The remote command is run by the login user's shell: inside single quotes nothing is special
// but the quote itself, which closes, is escaped and reopens.
std::string quotedForShell(std::string_view text) {
    std::string quoted = "'";
    for (const char character : text) {
        if (character == '\'') quoted += "'\\''";
        else quoted += character;
    }
    quoted += "'";
    return quoted;
}

void appendConnectionOptions(std::vector<std::string>& arguments, const RemoteHost& host) {
    if (host.port) {
        arguments.push_back("-p");
        arguments.push_back(std::to_string(*host.port));
    }
    std::string identity = Text::trimmed(host.identityFile);
    if (!identity.empty()) {
        arguments.push_back("-i");
        arguments.push_back(std::move(identity));
    }
}

std::string expandingTilde(const std::string& path, const std::string& home) {
    if (path == "~") return home;
    if (path.rfind("~/", 0) == 0) return PathString::appendingPathComponent(home, std::string_view(path).substr(2));
    return path;
}

std::string exitedText(int status) { return "ssh exited (" + std::to_string(status) + ")"; }

template <typename Work>
void onMainThread(Work work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

} // namespace

SSHForwarder::SSHForwarder() : self(std::make_shared<SSHForwarder*>(this)) {}

SSHForwarder::~SSHForwarder() = default;

void SSHForwarder::setStatus(Status status) {
    if (status == currentStatus) return;
    currentStatus = std::move(status);
    if (onStatusChange) onStatusChange(currentStatus);
}

void SSHForwarder::connect(const RemoteHost& host, const std::string& localSocketPath,
                           const std::string& remoteSocketPath) {
    disconnect();
    if (!host.hasUsableSSHTarget()) {
        setStatus(Status::failed("invalid host"));
        return;
    }
    const std::uint64_t started = ++generation;
    setStatus(Status::connecting());

    std::vector<std::string> arguments = cleanupArguments(host, remoteSocketPath);
    std::map<std::string, std::string> environment = buildEnvironment(host);
    std::weak_ptr<SSHForwarder*> weakSelf = self;
    QThreadPool::globalInstance()->start([arguments = std::move(arguments), environment = std::move(environment),
                                          weakSelf, started, host, localSocketPath, remoteSocketPath] {
        runCleanup(arguments, environment);
        onMainThread([weakSelf, started, host, localSocketPath, remoteSocketPath] {
            const auto alive = weakSelf.lock();
            if (!alive) return;
            SSHForwarder& forwarder = **alive;
            if (forwarder.generation != started || forwarder.currentStatus != Status::connecting()) return;
            forwarder.startTunnel(host, localSocketPath, remoteSocketPath, started);
        });
    });
}

void SSHForwarder::disconnect() {
    const std::shared_ptr<ChildProcess> stopping = std::move(process);
    process = nullptr;
    setStatus(Status::disconnected());
    if (stopping) stopping->terminate();
}

std::vector<std::string> SSHForwarder::cleanupArguments(const RemoteHost& host, const std::string& remoteSocketPath) {
    std::vector<std::string> arguments{"-o", "BatchMode=yes", "-o", "ConnectTimeout=5"};
    appendConnectionOptions(arguments, host);
    arguments.push_back("--");
    arguments.push_back(host.sshTarget());
    // One word, so that ssh hands the remote shell exactly this command line.
    arguments.push_back("rm -f -- " + quotedForShell(remoteSocketPath));
    return arguments;
}

void SSHForwarder::runCleanup(const std::vector<std::string>& arguments,
                              const std::map<std::string, std::string>& environment) {
    CommandRequest request;
    request.executable = sshProgram;
    request.arguments = arguments;
    request.environment = environment;
    request.timeLimit = cleanupTimeLimit;
    request.outputLimit = 64 * 1024;
    // A failed cleanup is not reported: the tunnel's own start meets the same problem and says so.
    CommandRunner().run(request);
}

std::vector<std::string> SSHForwarder::buildArguments(const RemoteHost& host, const std::string& localSocketPath,
                                                      const std::string& remoteSocketPath) {
    std::vector<std::string> arguments{
        "-N", "-T",
        "-o", "BatchMode=yes",
        "-o", "ExitOnForwardFailure=yes",
        "-o", "ServerAliveInterval=15",
        "-o", "ServerAliveCountMax=2",
        "-o", "StreamLocalBindUnlink=yes",
        "-o", "ControlMaster=no",
        "-o", "ControlPath=none",
    };
    appendConnectionOptions(arguments, host);
    arguments.push_back("-R");
    arguments.push_back(remoteSocketPath + ":" + localSocketPath);
    arguments.push_back("--");
    arguments.push_back(host.sshTarget());
    return arguments;
}

std::map<std::string, std::string> SSHForwarder::buildEnvironment(const RemoteHost& host) {
    std::map<std::string, std::string> environment = ProcessEnvironment::current();
    const std::string authSocket = Text::trimmed(host.authSocket);
    if (!authSocket.empty()) environment["SSH_AUTH_SOCK"] = expandingTilde(authSocket, TorvelHome::current().path);
    return environment;
}

void SSHForwarder::startTunnel(const RemoteHost& host, const std::string& localSocketPath,
                               const std::string& remoteSocketPath, std::uint64_t startGeneration) {
    const std::weak_ptr<SSHForwarder*> weakSelf = self;

    ChildProcess::Callbacks callbacks;
    // Whatever ssh prints while the start is under way is the reason it failed; later output is dropped.
    callbacks.standardError = [weakSelf, startGeneration](std::string bytes) {
        if (!Text::isValidUTF8(bytes)) return;
        std::string text = Text::trimmed(bytes);
        if (text.empty()) return;
        onMainThread([weakSelf, startGeneration, text = std::move(text)] {
            const auto alive = weakSelf.lock();
            if (!alive) return;
            SSHForwarder& forwarder = **alive;
            if (forwarder.generation != startGeneration || forwarder.currentStatus != Status::connecting()) return;
            forwarder.setStatus(Status::failed(text));
        });
    };
    callbacks.exited = [weakSelf, startGeneration](ChildProcess::Termination termination) {
        onMainThread([weakSelf, startGeneration, termination] {
            const auto alive = weakSelf.lock();
            if (!alive) return;
            SSHForwarder& forwarder = **alive;
            if (forwarder.generation != startGeneration) return;
            forwarder.process.reset();
            if (forwarder.currentStatus.kind != Status::Kind::disconnected) {
                forwarder.setStatus(Status::failed(exitedText(termination.status())));
            }
        });
    };

    ChildProcess::Launch launched = ChildProcess::launch(
        sshProgram, buildArguments(host, localSocketPath, remoteSocketPath), buildEnvironment(host),
        std::move(callbacks));
    if (!launched.process) {
        process.reset();
        forwarderLog().error("ssh launch failed host=" + host.id + " reason=" +
                             sentence(launched.failure.value_or(CommandFailure::couldNotStart), sshProgram));
        setStatus(Status::failed("ssh launch failed"));
        return;
    }
    process = launched.process;

    const std::weak_ptr<ChildProcess> weakChild = launched.process;
    QTimer::singleShot(startCheckMilliseconds, QCoreApplication::instance(), [weakSelf, weakChild, startGeneration] {
        const auto alive = weakSelf.lock();
        const auto child = weakChild.lock();
        if (!alive || !child) return;
        SSHForwarder& forwarder = **alive;
        if (forwarder.generation != startGeneration) return;
        if (child->isRunning() && forwarder.currentStatus.kind != Status::Kind::disconnected) {
            forwarder.setStatus(Status::connected());
        } else if (forwarder.currentStatus == Status::connecting()) {
            const auto termination = child->termination();
            forwarder.setStatus(Status::failed(exitedText(termination ? termination->status() : 0)));
        }
    });
}

} // namespace torvel
