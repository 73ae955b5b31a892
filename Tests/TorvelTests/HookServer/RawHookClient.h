#pragma once

#include "Support/EventLoop.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace torvel::testing {

// A hook client that speaks the socket protocol by hand: one request, a half-close, then the
// reply read to the end of the stream. The server runs on the test's event loop, so replies are
// collected while the loop turns.
class RawHookClient {
public:
    // Connects at once; `isConnected()` says whether it worked.
    explicit RawHookClient(const std::string& path) {
        socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = addressOf(path);
        if (socket >= 0 && ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(socket);
            socket = -1;
        }
    }
    RawHookClient(const RawHookClient&) = delete;
    RawHookClient& operator=(const RawHookClient&) = delete;
    ~RawHookClient() { hangUp(); }

    bool isConnected() const { return socket >= 0; }

    // For requests that fit the socket buffer; larger ones go through `exchangeOnThread`.
    void sendRequest(std::string_view request) {
        sendAll(socket, request);
        ::shutdown(socket, SHUT_WR);
    }

    // Part of a request, with the stream left open for more.
    void sendPart(std::string_view bytes) { sendAll(socket, bytes); }
    void endRequest() { ::shutdown(socket, SHUT_WR); }

    void hangUp() {
        if (socket >= 0) ::close(socket);
        socket = -1;
    }

    // Turns the loop until the server ends the stream; none when it did not within the time.
    std::optional<std::string> replyWhileServing(double seconds = 5) {
        if (socket < 0) return std::nullopt;
        ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
        std::string reply;
        bool ended = false;
        runEventLoopUntil(
            [&] {
                char buffer[65536];
                for (;;) {
                    const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
                    if (count > 0) {
                        reply.append(buffer, static_cast<std::size_t>(count));
                        continue;
                    }
                    if (count < 0 && errno == EINTR) continue;
                    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
                    ended = true;
                    return true;
                }
            },
            seconds);
        if (!ended) return std::nullopt;
        return reply;
    }

    // Whether anything (a byte or the end of the stream) has arrived, without waiting.
    bool hasHeardBack() const {
        char byte = 0;
        const ssize_t count = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return count >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }

    // One whole exchange.
    static std::optional<std::string> exchange(const std::string& path, std::string_view request,
                                               double seconds = 5) {
        RawHookClient client(path);
        if (!client.isConnected()) return std::nullopt;
        client.sendRequest(request);
        return client.replyWhileServing(seconds);
    }

    // One whole exchange from a thread of its own, for requests larger than the socket buffer;
    // the loop turns meanwhile.
    static std::optional<std::string> exchangeOnThread(const std::string& path, std::string request,
                                                       double seconds = 30) {
        struct Outcome {
            std::atomic<bool> done{false};
            std::optional<std::string> reply;
        };
        auto outcome = std::make_shared<Outcome>();
        std::thread client([path, request = std::move(request), outcome] {
            const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_un address = addressOf(path);
            if (socket >= 0 && ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
                sendAll(socket, request);
                ::shutdown(socket, SHUT_WR);
                std::string reply;
                char buffer[65536];
                for (;;) {
                    const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
                    if (count > 0) reply.append(buffer, static_cast<std::size_t>(count));
                    else if (count < 0 && errno == EINTR) continue;
                    else break;
                }
                outcome->reply = std::move(reply);
            }
            if (socket >= 0) ::close(socket);
            outcome->done = true;
        });
        runEventLoopUntil([&] { return outcome->done.load(); }, seconds);
        client.join();
        return outcome->reply;
    }

private:
    static sockaddr_un addressOf(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof address.sun_path - 1));
        return address;
    }

    // Stops early when the server stops reading (it has answered already).
    static void sendAll(int socket, std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent > 0) bytes.remove_prefix(static_cast<std::size_t>(sent));
            else if (sent < 0 && errno == EINTR) continue;
            else return;
        }
    }

    int socket = -1;
};

} // namespace torvel::testing
