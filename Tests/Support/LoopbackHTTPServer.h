#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace torvel::testing {

// A loopback HTTP/1.1 server for stand-ins of the agents' model APIs: each connection is served on
// a thread of its own, its request, read to the end of its body, gets the answer's reply, and the
// connection closes. The answer is called on those threads, so it may run for several at once.
// A reply may be held open at a gate, so that a test can interrupt an agent while its model is
// still answering and meanwhile the agent's other requests are answered.
class LoopbackHTTPServer {
public:
    // Where a held reply waits. Shared between the test, which releases it, and the connection
    // that waits there; once released it stays open, so a reply that comes to it later passes.
    class Gate {
    public:
        void release() { open = true; }
        bool released() const { return open; }
        // A connection waits at the gate right now, its client still connected.
        bool waiting() const { return waiters > 0; }

    private:
        friend class LoopbackHTTPServer;
        std::atomic<bool> open = false;
        std::atomic<int> waiters = 0;
    };
    struct Request {
        std::string head;  // the request line and the headers
        std::string body;
    };
    // A held reply goes without Content-Length, its end being the connection's close: the head and
    // the body go at once (or, with `beforeHead`, nothing at all yet), then the connection waits
    // until the gate is released, the client hangs up or the server stops, and `rest` follows
    // while the client is still there.
    struct Hold {
        std::shared_ptr<Gate> gate = {};
        std::string rest = {};
        bool beforeHead = false;
        // Told at the end whether the whole reply reached the client.
        std::function<void(bool delivered)> ended = {};
    };
    struct Response {
        std::string status;
        std::string type;
        std::string body;
        std::optional<Hold> hold = std::nullopt;
    };
    using Answer = std::function<Response(const Request&)>;

    explicit LoopbackHTTPServer(Answer answer) : answer(std::move(answer)) {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 16) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port = ntohs(address.sin_port);
        server = std::thread([this] { serve(); });
    }
    ~LoopbackHTTPServer() {
        stopping = true;
        if (server.joinable()) server.join();
        for (Connection& connection : connections) connection.thread.join();
        if (listener >= 0) ::close(listener);
    }
    LoopbackHTTPServer(const LoopbackHTTPServer&) = delete;
    LoopbackHTTPServer& operator=(const LoopbackHTTPServer&) = delete;

    bool listening() const { return port != 0; }
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port); }

    static Response notFound() { return {"404 Not Found", "text/plain", ""}; }

private:
    struct Connection {
        std::thread thread;
        std::atomic<bool> over = false;
    };

    void serve() {
        while (!stopping) {
            // A long test opens a connection per request: join the finished ones as it goes.
            connections.remove_if([](Connection& connection) {
                if (!connection.over) return false;
                connection.thread.join();
                return true;
            });
            pollfd waiting{listener, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0) continue;
            const int socket = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (socket < 0) continue;
            Connection& connection = connections.emplace_back();
            connection.thread = std::thread([this, socket, &connection] {
                if (const std::optional<Request> request = read(socket)) respond(socket, answer(*request));
                ::close(socket);
                connection.over = true;
            });
        }
    }

    std::optional<Request> read(int connection) const {
        std::string bytes;
        std::size_t headEnd = std::string::npos;
        std::size_t bodyLength = 0;
        bool chunked = false;
        char buffer[65536];
        while (true) {
            if (!readable(connection, 5000)) return std::nullopt;
            const ssize_t count = ::read(connection, buffer, sizeof buffer);
            if (count <= 0) return std::nullopt;
            bytes.append(buffer, static_cast<std::size_t>(count));
            if (headEnd == std::string::npos) {
                headEnd = bytes.find("\r\n\r\n");
                if (headEnd == std::string::npos) continue;
                chunked = isChunked(bytes.substr(0, headEnd));
                bodyLength = contentLength(bytes.substr(0, headEnd));
            }
            if (chunked) {
                if (std::optional<std::string> body = dechunked(bytes.substr(headEnd + 4))) {
                    return Request{bytes.substr(0, headEnd), std::move(*body)};
                }
                continue;
            }
            if (bytes.size() >= headEnd + 4 + bodyLength) break;
        }
        return Request{bytes.substr(0, headEnd), bytes.substr(headEnd + 4, bodyLength)};
    }

    // Waits in short steps, so that a silent client does not keep the server from stopping.
    bool readable(int connection, int milliseconds) const {
        for (int waited = 0; waited < milliseconds && !stopping; waited += 50) {
            pollfd peer{connection, POLLIN, 0};
            if (::poll(&peer, 1, 50) > 0) return true;
        }
        return false;
    }

    static bool isChunked(std::string headers) {
        for (char& c : headers) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return headers.find("\r\ntransfer-encoding: chunked") != std::string::npos;
    }

    // A chunked body once its last chunk is in, else nothing yet.
    static std::optional<std::string> dechunked(const std::string& bytes) {
        std::string body;
        std::size_t at = 0;
        while (true) {
            const std::size_t lineEnd = bytes.find("\r\n", at);
            if (lineEnd == std::string::npos) return std::nullopt;
            const std::size_t size = std::strtoul(bytes.substr(at, lineEnd - at).c_str(), nullptr, 16);
            if (size == 0) return body;
            if (bytes.size() < lineEnd + 2 + size + 2) return std::nullopt;
            body.append(bytes, lineEnd + 2, size);
            at = lineEnd + 2 + size + 2;
        }
    }

    static std::size_t contentLength(const std::string& headers) {
        for (const char* name : {"\r\nContent-Length:", "\r\ncontent-length:"}) {
            const std::size_t at = headers.find(name);
            if (at != std::string::npos) return std::strtoul(headers.substr(at + std::string(name).size()).c_str(), nullptr, 10);
        }
        return 0;
    }

    void respond(int connection, const Response& reply) const {
        if (!reply.hold) {
            write(connection, "HTTP/1.1 " + reply.status + "\r\nContent-Type: " + reply.type + "\r\nContent-Length: " +
                                  std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
            return;
        }
        const Hold& hold = *reply.hold;
        // The first words must reach the agent now, not with the rest.
        const int on = 1;
        ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        const std::string opening =
            "HTTP/1.1 " + reply.status + "\r\nContent-Type: " + reply.type + "\r\nConnection: close\r\n\r\n" + reply.body;
        bool there = hold.beforeHead || write(connection, opening);
        if (there && hold.gate) there = wait(*hold.gate, connection);
        if (there) there = write(connection, (hold.beforeHead ? opening : std::string()) + hold.rest);
        if (hold.ended) hold.ended(there);
    }

    // Waits at the gate; false when the client hung up meanwhile.
    bool wait(Gate& gate, int connection) const {
        ++gate.waiters;
        bool there = true;
        while (there && !gate.released() && !stopping) {
            pollfd peer{connection, POLLIN | POLLRDHUP, 0};
            if (::poll(&peer, 1, 20) <= 0) continue;
            if (peer.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) {
                there = false;
            } else if (peer.revents & POLLIN) {
                char ignored[4096];
                there = ::recv(connection, ignored, sizeof ignored, 0) > 0;
            }
        }
        --gate.waiters;
        return there;
    }

    static bool write(int connection, const std::string& bytes) {
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t count = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) return false;
            sent += static_cast<std::size_t>(count);
        }
        return true;
    }

    Answer answer;
    int listener = -1;
    unsigned short port = 0;
    std::atomic<bool> stopping = false;
    std::list<Connection> connections;  // touched by the accepting thread, then by the destructor once it is joined
    std::thread server;
};

} // namespace torvel::testing
