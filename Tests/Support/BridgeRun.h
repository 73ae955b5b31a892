#pragma once

#include "Support/ExecVectors.h"

#include <csignal>
#include <fcntl.h>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel::testing {

// One run of the built bridge as an agent's hook runs it, watched without blocking, so the server
// on the test's event loop keeps serving it.
class BridgeRun {
public:
    BridgeRun(const std::map<std::string, std::string>& environment, const std::string& input,
              const std::string& source = "claude", const std::optional<std::string>& event = std::nullopt) {
        std::vector<std::string> arguments{TORVEL_BRIDGE_BINARY, "--source", source};
        if (event) arguments.insert(arguments.end(), {"--event", *event});
        const ExecVectors command(arguments, environment);

        int inputPipe[2], outputPipe[2];
        if (::pipe2(inputPipe, O_CLOEXEC) != 0) return;
        if (::pipe2(outputPipe, O_CLOEXEC) != 0) {
            ::close(inputPipe[0]);
            ::close(inputPipe[1]);
            return;
        }
        process = ::fork();
        if (process == 0) {
            // Only system calls here: the test process has threads.
            ::setsid();
            ::dup2(inputPipe[0], STDIN_FILENO);
            ::dup2(outputPipe[1], STDOUT_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            ::execve(command.argv()[0], command.argv(), command.envp());
            ::_exit(127);
        }
        ::close(inputPipe[0]);
        ::close(outputPipe[1]);
        output = outputPipe[0];
        ::fcntl(output, F_SETFL, O_NONBLOCK);
        // Hook payloads are far smaller than a pipe's buffer.
        [[maybe_unused]] const ssize_t written = ::write(inputPipe[1], input.data(), input.size());
        ::close(inputPipe[1]);
    }
    BridgeRun(const BridgeRun&) = delete;
    BridgeRun& operator=(const BridgeRun&) = delete;
    ~BridgeRun() {
        if (process > 0 && !finished) {
            ::kill(process, SIGKILL);
            ::waitpid(process, nullptr, 0);
        }
        if (output >= 0) ::close(output);
    }

    bool started() const { return process > 0; }

    // Reads what the bridge printed and reaps it once its output has ended; true when done.
    bool poll() {
        if (finished) return true;
        char buffer[4096];
        while (output >= 0) {
            const ssize_t count = ::read(output, buffer, sizeof buffer);
            if (count > 0) {
                printed.append(buffer, static_cast<std::size_t>(count));
                continue;
            }
            if (count < 0 && (errno == EAGAIN || errno == EINTR)) return false;
            ::close(output);
            output = -1;
        }
        int status = 0;
        if (::waitpid(process, &status, WNOHANG) != process) return false;
        finished = true;
        exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }

    void kill() { ::kill(process, SIGKILL); }

    std::string printed;
    int exitStatus = -1;

private:
    pid_t process = -1;
    int output = -1;
    bool finished = false;
};

} // namespace torvel::testing

#endif
