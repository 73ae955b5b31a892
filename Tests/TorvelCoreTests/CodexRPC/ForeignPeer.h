#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace torvel::testing {

// A listener on a socket file of ours (0600, owned by this user) whose listening process dropped
// to another user before it listened, so a client that checks its peer sees that user. It takes
// one connection and reports whether the client wrote nothing before closing it. Root only.
class ForeignPeer {
public:
    static constexpr uid_t nobody = 65534;

    explicit ForeignPeer(const std::string& path) {
        const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        if (::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
        ::chmod(path.c_str(), 0600);
        int ready[2];
        if (::pipe(ready) != 0) return;
        peer = ::fork();
        if (peer == 0) {
            // Only plain system calls from here on: the parent has threads.
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0 || ::listen(listening, 4) != 0) ::_exit(1);
            const char go = 'g';
            if (::write(ready[1], &go, 1) != 1) ::_exit(1);
            ::alarm(20);
            const int connection = ::accept(listening, nullptr, nullptr);
            char byte = 0;
            const ssize_t got = connection >= 0 ? ::read(connection, &byte, 1) : -1;
            ::_exit(got == 0 ? 0 : 2);
        }
        ::close(listening);
        char go = 0;
        listening_ = peer > 0 && ::read(ready[0], &go, 1) == 1;
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~ForeignPeer() {
        if (peer > 0 && !reaped) {
            ::kill(peer, SIGKILL);
            ::waitpid(peer, nullptr, 0);
        }
    }
    ForeignPeer(const ForeignPeer&) = delete;
    ForeignPeer& operator=(const ForeignPeer&) = delete;

    bool isListening() const { return listening_; }

    // Whether the peer saw a client connect and close without writing a byte.
    bool sawSilentClient() {
        int status = 0;
        reaped = ::waitpid(peer, &status, 0) == peer;
        return reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t peer = -1;
    bool listening_ = false;
    bool reaped = false;
};

} // namespace torvel::testing
