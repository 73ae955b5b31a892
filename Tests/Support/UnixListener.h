/*
 * Serves a Unix stream socket on a background thread, one connection at a time. The constructor
 * binds and listens before it starts the thread, so clients can connect once it returns with
 * isListening() true. serve() stores each request under the lock that requests() takes, and the
 * destructor stops and joins the thread before it closes the socket and removes its path.
 */
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace torvel::testing {

// The app's end of a hook socket: reads each request to the half-close, waits `delay`,
// answers with `reply` (none: closes without one) and keeps what it read.
class UnixListener {
public:
    UnixListener(std::string path, std::optional<std::string> reply, std::chrono::milliseconds delay = {})
        : socketPath(std::move(path)), reply(std::move(reply)), delay(delay) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The copy stops one byte short of the array, so the zeroed last byte still ends the path.
        std::memcpy(address.sun_path, socketPath.data(), std::min(socketPath.size(), sizeof address.sun_path - 1));
        listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listening, 8) != 0) {
            ::close(listening);
            listening = -1;
            return;
        }
        thread = std::thread([this] { serve(); });
    }
    ~UnixListener() {
        stopping = true;
        if (thread.joinable()) thread.join();
        if (listening >= 0) ::close(listening);
        ::unlink(socketPath.c_str());
    }

    bool isListening() const { return listening >= 0; }
    std::vector<std::string> requests() {
        std::lock_guard guard(lock);
        return received;
    }

private:
    void serve() {
        while (!stopping) {
            pollfd waiting{listening, POLLIN, 0};
            // The 50 ms limit lets the loop notice stopping even when no client connects.
            if (::poll(&waiting, 1, 50) <= 0) continue;
            const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            std::string request;
            char buffer[4096];
            // Only end of stream or an error ends a request, so a client must shut down its
            // sending side before it waits for the reply.
            for (;;) {
                const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
                if (count > 0) request.append(buffer, static_cast<std::size_t>(count));
                else if (count < 0 && errno == EINTR) continue;
                else break;
            }
            {
                // Stored before the delay and the reply, so a client that has its answer finds its
                // request already in requests().
                std::lock_guard guard(lock);
                received.push_back(request);
            }
            std::this_thread::sleep_for(delay);
            // Without MSG_NOSIGNAL, a client that hung up during the delay would end the test
            // process with SIGPIPE.
            if (reply) (void)::send(connection, reply->data(), reply->size(), MSG_NOSIGNAL);
            ::close(connection);
        }
    }

    std::string socketPath;
    std::optional<std::string> reply;
    std::chrono::milliseconds delay;
    int listening = -1;
    std::atomic<bool> stopping = false;
    std::thread thread;
    std::mutex lock;
    std::vector<std::string> received;
};

} // namespace torvel::testing
