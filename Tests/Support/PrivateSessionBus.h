#pragma once

#include "Support/ExecVectors.h"
#include "Support/WaitFor.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace torvel::testing {

// A D-Bus session bus of the test's own: a dbus-daemon listening in a folder of the test's,
// started and stopped by its own pid. Nothing a test does on it reaches the desktop's bus.
class PrivateSessionBus {
public:
    explicit PrivateSessionBus(std::string folder) : folder(std::move(folder)) {
        std::filesystem::create_directories(this->folder);
        std::ofstream(this->folder + "/bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:path="
            << socket()
            << "</listen><auth>EXTERNAL</auth>"
               "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
               "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
        const ExecVectors command({"/usr/bin/dbus-daemon", "--config-file=" + this->folder + "/bus.conf", "--nofork",
                                   "--nopidfile", "--nosyslog"},
                                  {{"PATH", "/usr/bin:/bin"}});
        daemon = ::fork();
        if (daemon == 0) {
            // Only system calls here: the test process has threads.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int null = ::open("/dev/null", O_RDWR);
            for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(null, stream);
            ::execve(command.argv()[0], command.argv(), command.envp());
            ::_exit(127);
        }
        struct stat status {};
        ready = daemon > 0 && waitFor([&] { return ::stat(socket().c_str(), &status) == 0; }, 10);
    }
    ~PrivateSessionBus() {
        if (daemon <= 0) return;
        ::kill(daemon, SIGTERM);
        if (!waitFor([&] { return ::waitpid(daemon, nullptr, WNOHANG) == daemon; }, 5)) {
            ::kill(daemon, SIGKILL);
            ::waitpid(daemon, nullptr, 0);
        }
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool isReady() const { return ready; }
    std::string socket() const { return folder + "/bus"; }
    // What DBUS_SESSION_BUS_ADDRESS holds for a program that is to use this bus.
    std::string address() const { return "unix:path=" + socket(); }

private:
    std::string folder;
    pid_t daemon = -1;
    bool ready = false;
};

} // namespace torvel::testing
