/*
 * Runs a program to its end and gathers what it printed, its exit status and its duration. One
 * poll loop feeds standard input and empties both outputs in turn, because a child blocked on a
 * full output pipe could stop reading its input, and both sides would then wait for each other.
 * The loop ends when both outputs have closed or at the deadline; after that the child is reaped.
 */
#include "TorvelBridgeTests/BridgeProcess.h"

#include "Support/ExecVectors.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace torvel::testing {

namespace {

using Clock = std::chrono::steady_clock;

// The -1 marks a descriptor as closed, which the poll loop tests, and makes a second call
// harmless.
void closeIfOpen(int& descriptor) {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
}

// Reads what is there; closes the descriptor at the end of its stream.
void drain(int& descriptor, std::string& into) {
    char buffer[65536];
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count > 0) into.append(buffer, static_cast<std::size_t>(count));
    else if (count == 0 || (errno != EINTR && errno != EAGAIN)) closeIfOpen(descriptor);
}

} // namespace

BridgeProcess::Outcome BridgeProcess::run() const {
    // A bridge that stops reading early must not take the test process down with it.
    ::signal(SIGPIPE, SIG_IGN);
    Outcome outcome;
    std::vector<std::string> argumentText = {executable};
    argumentText.insert(argumentText.end(), arguments.begin(), arguments.end());
    // Built before the fork, so the child only has to pass its pointers to execve.
    const ExecVectors command(std::move(argumentText), environment);

    int inputPipe[2], outputPipe[2], errorPipe[2];
    if (::pipe2(inputPipe, O_CLOEXEC) != 0) return outcome;
    if (::pipe2(outputPipe, O_CLOEXEC) != 0) return outcome;
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) return outcome;

    const auto started = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        ::dup2(inputPipe[0], STDIN_FILENO);
        ::dup2(outputPipe[1], STDOUT_FILENO);
        ::dup2(errorPipe[1], STDERR_FILENO);
        // 126 tells a failed change of folder from a failed exec, which gives 127.
        if (::chdir(workingDirectory.c_str()) != 0) ::_exit(126);
        ::execve(command.argv()[0], command.argv(), command.envp());
        ::_exit(127);
    }
    ::close(inputPipe[0]);
    ::close(outputPipe[1]);
    ::close(errorPipe[1]);
    int writeEnd = inputPipe[1], outputEnd = outputPipe[0], errorEnd = errorPipe[0];
    if (child < 0) {
        closeIfOpen(writeEnd);
        closeIfOpen(outputEnd);
        closeIfOpen(errorEnd);
        return outcome;
    }
    ::fcntl(writeEnd, F_SETFL, O_NONBLOCK);

    std::size_t written = 0;
    if (input.empty() && !holdInputOpen) closeIfOpen(writeEnd);
    const auto deadline = started + std::chrono::seconds(30);
    while ((outputEnd >= 0 || errorEnd >= 0) && Clock::now() < deadline) {
        pollfd watched[3];
        nfds_t count = 0;
        // Once the input is sent, a write end held open is left out of the poll: while writable,
        // it would make poll return at once on every turn.
        const bool feeding = writeEnd >= 0 && written < input.size();
        if (outputEnd >= 0) watched[count++] = {outputEnd, POLLIN, 0};
        if (errorEnd >= 0) watched[count++] = {errorEnd, POLLIN, 0};
        if (feeding) watched[count++] = {writeEnd, POLLOUT, 0};
        if (::poll(watched, count, 100) < 0 && errno != EINTR) break;
        for (nfds_t index = 0; index < count; ++index) {
            // A hang-up or an error sets revents unasked; the read or write below then meets it
            // and closes the descriptor.
            if (watched[index].revents == 0) continue;
            if (watched[index].fd == outputEnd) drain(outputEnd, outcome.standardOutput);
            else if (watched[index].fd == errorEnd) drain(errorEnd, outcome.standardError);
            else if (watched[index].fd == writeEnd) {
                // The write end is non-blocking and may take less than offered, so `written` marks
                // where to go on: of 100000 bytes, 65536 are offered first and, if all are taken,
                // 34464 next.
                const ssize_t sent = ::write(writeEnd, input.data() + written,
                                             std::min<std::size_t>(input.size() - written, 65536));
                if (sent > 0) written += static_cast<std::size_t>(sent);
                else if (sent < 0 && errno != EAGAIN && errno != EINTR) closeIfOpen(writeEnd);
                if (written == input.size() && !holdInputOpen) closeIfOpen(writeEnd);
            }
        }
    }
    // An output still open means the deadline passed or poll failed; without the kill, waitpid
    // could block for as long as the child runs.
    if (outputEnd >= 0 || errorEnd >= 0) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    closeIfOpen(writeEnd);
    closeIfOpen(outputEnd);
    closeIfOpen(errorEnd);
    if (WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
    return outcome;
}

} // namespace torvel::testing
