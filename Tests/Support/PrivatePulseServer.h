/*
 * Runs a pulseaudio daemon from a generated script and captures what is played to its null sink
 * through a parec child writing to a raw file. Both children start through one fork and exec
 * helper with a small environment of their own, and both end through one stop helper that reaps
 * them. A test checks that the server is ready, starts recording, plays to the address, then stops
 * recording to get the samples.
 */
#pragma once

#include "Support/ExecVectors.h"
#include "Support/WaitFor.h"

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace torvel::testing {

// A PulseAudio server of the test's own, in a folder of the test's, with one null sink whose
// monitor a recorder reads. Started and stopped by its own pid; it never touches the desktop's.
class PrivatePulseServer {
public:
    // The sink and parec are given the same number as literal text, so all three must change
    // together. One second is 22050 samples, or 44100 bytes.
    static constexpr int rate = 22050;

    // The parameter hides the member and has been moved from, so the body has to say this->folder.
    explicit PrivatePulseServer(std::string folder) : folder(std::move(folder)) {
        std::filesystem::create_directories(this->folder + "/run");
        std::ofstream(this->folder + "/pulse.pa") << "load-module module-null-sink sink_name=rec rate=22050\n"
                                                     "load-module module-native-protocol-unix socket="
                                                  << socket() << " auth-anonymous=1\n"
                                                                 "set-default-sink rec\n";
        // -n skips the default startup script so that only the one written above is loaded, and
        // the idle time of -1 keeps the server up while no client is connected.
        server = spawn({"/usr/bin/pulseaudio", "-n", "-F", this->folder + "/pulse.pa", "--daemonize=no",
                        "--exit-idle-time=-1", "--disable-shm=yes", "--log-target=stderr"},
                       -1);
        struct stat status {};
        // A successful fork does not show that the program ran, so readiness is judged by the
        // socket appearing. If it never does, ready stays false.
        ready = server > 0 && waitFor([&] { return ::stat(socket().c_str(), &status) == 0; }, 10);
    }
    ~PrivatePulseServer() {
        stopRecording();
        stop(server);
    }
    PrivatePulseServer(const PrivatePulseServer&) = delete;
    PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

    bool isReady() const { return ready; }
    std::string socket() const { return folder + "/native"; }
    std::string address() const { return "unix:" + socket(); }

    // Records the sink's monitor as mono signed 16-bit samples at `rate`.
    void startRecording() {
        // Each recording truncates the last one. The child's dup2 copy survives exec although this
        // descriptor is close-on-exec, so parec keeps writing after the parent closes its own.
        const int out = ::open((folder + "/recording.raw").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        recorder = spawn({"/usr/bin/parec", "-d", "rec.monitor", "--raw", "--format=s16le", "--rate=22050",
                          "--channels=1", "--latency-msec=10"},
                         out);
        ::close(out);
    }
    // Bytes recorded so far.
    std::uintmax_t recordedBytes() const {
        std::error_code error;
        const auto size = std::filesystem::file_size(folder + "/recording.raw", error);
        // Counts as 0 while there is no recording file.
        return error ? 0 : size;
    }
    std::vector<std::int16_t> stopRecording() {
        // The recorder must have exited before the file is read, or its last samples could be
        // missing. Clearing the pid makes the destructor's second call harmless.
        stop(recorder);
        recorder = -1;
        std::ifstream in(folder + "/recording.raw", std::ios::binary);
        std::vector<std::int16_t> samples;
        std::int16_t sample;
        while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
        return samples;
    }

private:
    pid_t spawn(const std::vector<std::string>& arguments, int output) const {
        // Built before the fork because allocating memory in the child of a threaded process can
        // deadlock.
        const ExecVectors command(arguments, {{"HOME", folder},
                                              {"PATH", "/usr/bin:/bin"},
                                              {"XDG_RUNTIME_DIR", folder + "/run"},
                                              {"PULSE_RUNTIME_PATH", folder + "/run/pulse"},
                                              {"PULSE_STATE_PATH", folder + "/state"},
                                              {"PULSE_SERVER", address()}});
        const pid_t child = ::fork();
        if (child == 0) {
            // Only system calls here: the test process has threads.
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO);
            ::dup2(output >= 0 ? output : null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execve(command.argv()[0], command.argv(), command.envp());
            ::_exit(127);
        }
        return child;
    }
    static void stop(pid_t child) {
        if (child <= 0) return;
        ::kill(child, SIGTERM);
        // The successful waitpid also reaps the child. If the wait runs out, SIGKILL cannot be
        // ignored, so the blocking waitpid can follow.
        if (!waitFor([&] { return ::waitpid(child, nullptr, WNOHANG) == child; }, 5)) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }

    std::string folder;
    pid_t server = -1;
    pid_t recorder = -1;
    bool ready = false;
};

} // namespace torvel::testing
