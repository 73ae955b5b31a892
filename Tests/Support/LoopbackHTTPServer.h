#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace torvel::testing {

// A loopback HTTP/1.1 server on a thread of its own, for stand-ins of the agents' model APIs:
// each request, read to the end of its body, gets the answer's reply, and its connection closes.
class LoopbackHTTPServer {
public:
    struct Request {
        std::string head;  // the request line and the headers
        std::string body;
    };
    struct Response {
        std::string status;
        std::string type;
        std::string body;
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
        if (listener >= 0) ::close(listener);
    }
    LoopbackHTTPServer(const LoopbackHTTPServer&) = delete;
    LoopbackHTTPServer& operator=(const LoopbackHTTPServer&) = delete;

    bool listening() const { return port != 0; }
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port); }

    static Response notFound() { return {"404 Not Found", "text/plain", ""}; }

private:
    void serve() {
        while (!stopping) {
            pollfd waiting{listener, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0) continue;
            const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            if (const std::optional<Request> request = read(connection)) send(connection, answer(*request));
            ::close(connection);
        }
    }

    static std::optional<Request> read(int connection) {
        std::string bytes;
        std::size_t headEnd = std::string::npos;
        std::size_t bodyLength = 0;
        bool chunked = false;
        char buffer[65536];
        while (true) {
            pollfd readable{connection, POLLIN, 0};
            if (::poll(&readable, 1, 5000) <= 0) return std::nullopt;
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

    static void send(int connection, const Response& reply) {
        const std::string response = "HTTP/1.1 " + reply.status + "\r\nContent-Type: " + reply.type + "\r\nContent-Length: " +
                                     std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
        for (std::size_t sent = 0; sent < response.size();) {
            const ssize_t count = ::send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) return;
            sent += static_cast<std::size_t>(count);
        }
    }

    Answer answer;
    int listener = -1;
    unsigned short port = 0;
    std::atomic<bool> stopping = false;
    std::thread server;
};

} // namespace torvel::testing
