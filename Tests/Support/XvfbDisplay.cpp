/*
 * Runs a virtual X server as a child process and ties its life to a handle. `start` forks the
 * server with a pipe on which it writes its display number, reads that number, then tries
 * connections until one succeeds; both waits share one 15-second deadline. A failure before the
 * handle exists stops the child directly, a later one through the handle's destructor, so neither
 * leaves a server behind.
 */
#include "Support/XvfbDisplay.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <thread>
#include <vector>

namespace torvel::testing {
namespace {

// xcb_connect returns an object even when it fails, so the error check decides and the disconnect
// is due either way.
bool acceptsConnections(const std::string& name) {
    xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
    const bool accepted = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return accepted;
}

// Waits for the child to end for up to `seconds`; true when it was reaped.
bool reaped(pid_t pid, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Asks first and forces after 5 seconds; the child is reaped in both cases, so no zombie stays.
void stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    if (!reaped(pid, 5)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

} // namespace

std::unique_ptr<XvfbDisplay> XvfbDisplay::start(std::string& skipReason, std::string& failure) {
    if (::access(executable, X_OK) != 0) {
        skipReason = std::string(executable).append(" is not installed");
        return nullptr;
    }
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        failure = "pipe failed";
        return nullptr;
    }
    const std::string displayFd = std::to_string(pipeEnds[1]);
    std::vector<std::string> arguments{executable, "-displayfd", displayFd, "-nolisten", "tcp", "-noreset",
                                       "-screen", "0", "1024x768x24"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Taken before the fork: if the parent dies before the child's prctl takes effect, no death
    // signal comes, and only a changed parent pid tells the child.
    const pid_t parent = ::getpid();

    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        failure = "fork failed";
        return nullptr;
    }
    if (pid == 0) {
        // Only async-signal-safe calls until exec. The server must not outlive a crashed test.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        ::fcntl(pipeEnds[1], F_SETFD, 0);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);

    // With the parent's write end closed, a server that dies ends the stream, which stops the loop
    // at once instead of at the deadline.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    bool complete = false;
    while (!complete && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (::poll(&readable, 1, 100) <= 0) continue;
        char chunk[32];
        const ssize_t count = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (count <= 0) break;  // the server ended before naming its display
        // The number may come in pieces: "9" and then "9\n" give "99". Only the newline completes
        // it.
        for (ssize_t index = 0; index < count && !complete; ++index) {
            if (chunk[index] == '\n') complete = true;
            else if (std::isdigit(static_cast<unsigned char>(chunk[index]))) number += chunk[index];
        }
    }
    ::close(pipeEnds[0]);
    if (!complete || number.empty()) {
        stop(pid);
        failure = "Xvfb did not report a display number";
        return nullptr;
    }

    std::unique_ptr<XvfbDisplay> display(new XvfbDisplay(pid, ":" + number));
    while (!acceptsConnections(display->name())) {
        if (std::chrono::steady_clock::now() >= deadline) {
            failure = "Xvfb on " + display->name() + " does not accept connections";
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return display;
}

XvfbDisplay::~XvfbDisplay() {
    // kill with 0 or a negative pid would signal whole groups of processes.
    if (serverPid > 0) stop(serverPid);
}

} // namespace torvel::testing
