#pragma once

#include "Support/ExecVectors.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel::testing {

// A real agent's program run in a folder, in a process group of its own, with what it prints kept
// in a file; watched without blocking, so the server on the test's event loop serves its hooks.
// Everything the group started goes with the value.
class AgentRun {
public:
    AgentRun(std::vector<std::string> arguments, const std::string& folder,
             const std::map<std::string, std::string>& environment, const std::string& outputPath) {
        const ExecVectors command(std::move(arguments), environment);
        process = ::fork();
        if (process != 0) return;
        // Only system calls here: the test process has threads.
        ::setpgid(0, 0);
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        const int output = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ::dup2(output >= 0 ? output : null, STDOUT_FILENO);
        ::dup2(output >= 0 ? output : null, STDERR_FILENO);
        if (::chdir(folder.c_str()) == 0) ::execve(command.argv()[0], command.argv(), command.envp());
        ::_exit(127);
    }
    AgentRun(const AgentRun&) = delete;
    AgentRun& operator=(const AgentRun&) = delete;
    ~AgentRun() {
        if (process <= 0) return;
        ::kill(-process, SIGKILL);
        if (!exitStatus) ::waitpid(process, nullptr, 0);
    }

    bool started() const { return process > 0; }

    // True once the program has ended; its exit status is kept.
    bool finished() {
        if (exitStatus) return true;
        int status = 0;
        if (process <= 0 || ::waitpid(process, &status, WNOHANG) != process) return false;
        exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }

    pid_t process = -1;
    std::optional<int> exitStatus;
};

} // namespace torvel::testing
