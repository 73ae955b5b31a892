#pragma once

#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace torvel::testing {

// A real process whose executable sits where an agent's tool is installed (a copy of `sleep`),
// started in a folder of the test's choosing; killed and reaped when the value goes.
class AgentLookalike {
public:
    AgentLookalike(const std::string& executable, const std::string& cwd) : executable(executable), cwd(cwd) {
        std::filesystem::create_directories(std::filesystem::path(executable).parent_path());
        std::filesystem::create_directories(cwd);
        std::filesystem::copy_file("/bin/sleep", executable, std::filesystem::copy_options::overwrite_existing);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        std::string program = executable;
        std::string seconds = "600";
        char* argv[] = {program.data(), seconds.data(), nullptr};
        if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
        ::posix_spawn_file_actions_destroy(&actions);
    }
    ~AgentLookalike() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    AgentLookalike(const AgentLookalike&) = delete;
    AgentLookalike& operator=(const AgentLookalike&) = delete;

    // Whether the process runs the installed executable in its folder, as a scan of the running
    // processes reads it.
    bool running() const {
        if (pid <= 0) return false;
        const std::string proc = "/proc/" + std::to_string(pid);
        std::error_code error;
        const std::filesystem::path exe = std::filesystem::read_symlink(proc + "/exe", error);
        if (error) return false;
        const std::filesystem::path folder = std::filesystem::read_symlink(proc + "/cwd", error);
        return !error && exe == std::filesystem::canonical(executable, error) && !error &&
               folder == std::filesystem::canonical(cwd, error) && !error;
    }

    pid_t pid = -1;

private:
    std::string executable;
    std::string cwd;
};

} // namespace torvel::testing
