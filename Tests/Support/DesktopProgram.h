#pragma once

#include "Support/ExecVectors.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace torvel::testing {

// A program of the desktop (the window manager, a terminal), started for a test and ended with
// it, its process group too: a terminal's shell and what runs in it.
class DesktopProgram {
public:
    DesktopProgram(std::vector<std::string> command, const std::map<std::string, std::string>& environment) {
        const ExecVectors vectors(std::move(command), environment);
        process = ::fork();
        if (process == 0) {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int null = ::open("/dev/null", O_RDWR);
            for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(null, stream);
            ::execve(vectors.argv()[0], vectors.argv(), vectors.envp());
            ::_exit(127);
        }
    }
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;
    ~DesktopProgram() {
        if (process <= 0) return;
        ::kill(-process, SIGKILL);
        ::kill(process, SIGKILL);
        ::waitpid(process, nullptr, 0);
    }
    pid_t pid() const { return process; }

private:
    pid_t process = -1;
};

} // namespace torvel::testing
