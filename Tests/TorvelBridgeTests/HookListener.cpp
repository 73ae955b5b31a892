/*
 * Runs a small Unix socket server on its own thread that records what each client sends and can
 * send back a fixed reply. The constructor opens the socket and the stop pipe before it starts
 * serve(), which hands each connection to answer(). finish(), which the destructor also calls,
 * stops the thread and returns the requests, which are reached under lock.
 */
#include "TorvelBridgeTests/HookListener.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace torvel::testing {

HookListener::HookListener(std::string path, std::optional<std::string> reply)
    : socketPath(std::move(path)), reply(std::move(reply)) {
    ::unlink(socketPath.c_str());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero, which the zeroed address supplies, so a path that
    // exactly fills sun_path is refused too.
    if (socketPath.size() >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(socket, 16) != 0 ||
        ::pipe2(stopPipe, O_CLOEXEC) != 0) {
        ::close(socket);
        return;
    }
    listening = socket;
    thread = std::thread([this] { serve(); });
}

HookListener::~HookListener() { finish(); }

std::vector<std::string> HookListener::finish() {
    if (!finished && listening >= 0) {
        // The byte wakes the poll in serve(), which has no time limit. The descriptors are closed
        // only after the join, when the thread no longer uses them.
        const char stop = 's';
        (void)::write(stopPipe[1], &stop, 1);
        thread.join();
        ::close(listening);
        ::close(stopPipe[0]);
        ::close(stopPipe[1]);
        ::unlink(socketPath.c_str());
    }
    finished = true;
    std::lock_guard guard(lock);
    return requests;
}

void HookListener::serve() {
    for (;;) {
        pollfd watched[2] = {{listening, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0 && errno != EINTR) return;
        if (watched[0].revents & POLLIN) {
            if (const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC); connection >= 0) {
                answer(connection);
            }
        }
        if (watched[1].revents & POLLIN) break;
    }
    // A client that connected just before the stop is still in the backlog.
    for (;;) {
        pollfd waiting{listening, POLLIN, 0};
        if (::poll(&waiting, 1, 0) <= 0) return;
        const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return;
        answer(connection);
    }
}

// A request ends when the client shuts down its sending side; otherwise a wait of ten seconds ends
// it and what has arrived is kept.
void HookListener::answer(int connection) {
    const timeval limit{10, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::string request;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
        if (count > 0) request.append(buffer, static_cast<std::size_t>(count));
        else if (count < 0 && errno == EINTR) continue;
        else break;
    }
    if (reply) {
        std::size_t sent = 0;
        while (sent < reply->size()) {
            // MSG_NOSIGNAL turns a client that has gone into an error instead of a SIGPIPE that
            // would end the process.
            const ssize_t count = ::send(connection, reply->data() + sent, reply->size() - sent, MSG_NOSIGNAL);
            if (count <= 0) break;
            sent += static_cast<std::size_t>(count);
        }
    }
    ::close(connection);
    std::lock_guard guard(lock);
    requests.push_back(std::move(request));
}

} // namespace torvel::testing
