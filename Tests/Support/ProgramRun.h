/*
 * Forks and execs a program in a session of its own, feeds it its input through a pipe, discards
 * its output and appends its errors to a file. A test checks started(), may signal the program,
 * then polls ends(), which reaps it and fills exitStatus. The destructor kills and reaps a program
 * that has no exitStatus yet.
 */
#pragma once

#include "Support/ExecVectors.h"
#include "Support/WaitFor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel::testing {

// One run of a built program with its standard error kept in a file.
class ProgramRun {
public:
    ProgramRun(std::vector<std::string> arguments, const std::map<std::string, std::string>& environment,
               const std::string& errorPath, const std::string& input = {}) {
        // Built before the fork, so the child needs no allocation for these vectors between fork
        // and exec.
        const ExecVectors command(std::move(arguments), environment);
        int inputPipe[2];
        // Close-on-exec drops the child's own copy of the write end; otherwise its standard input
        // would never reach end of file.
        if (::pipe2(inputPipe, O_CLOEXEC) != 0) return;
        process = ::fork();
        if (process == 0) {
            ::setsid();
            ::dup2(inputPipe[0], STDIN_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            const int errors = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            ::dup2(errors >= 0 ? errors : null, STDERR_FILENO);
            ::execve(command.argv()[0], command.argv(), command.envp());
            ::_exit(127);
        }
        ::close(inputPipe[0]);
        [[maybe_unused]] const ssize_t written = ::write(inputPipe[1], input.data(), input.size());
        ::close(inputPipe[1]);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
    ~ProgramRun() {
        if (process > 0 && !exitStatus) {
            ::kill(process, SIGKILL);
            ::waitpid(process, nullptr, 0);
        }
    }

    bool started() const { return process > 0; }
    void signal(int number) const { ::kill(process, number); }

    // True once the program has ended within the time; its exit status is kept.
    bool ends(double seconds) {
        return waitFor(
            [this] {
                // A reaped child cannot be waited for again, so later calls answer from the kept
                // status.
                if (exitStatus) return true;
                int status = 0;
                if (::waitpid(process, &status, WNOHANG) != process) return false;
                // An exit with 3 gives 3; death by SIGKILL (9) gives 128 + 9 = 137.
                exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return true;
            },
            seconds);
    }

    std::optional<int> exitStatus;

private:
    pid_t process = -1;
};

} // namespace torvel::testing
