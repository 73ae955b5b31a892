#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace torvel::testing {

// A loopback stand-in of the model API that Claude Code talks to: every POST to "/v1/messages"
// gets one finished assistant reply (streamed when the request asks for a stream), anything else
// a 404. Point Claude Code at it with ANTHROPIC_BASE_URL=`baseURL()`.
class ClaudeAPIStandIn {
public:
    explicit ClaudeAPIStandIn(std::string reply = "Done.") : reply(std::move(reply)) {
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
    ~ClaudeAPIStandIn() {
        stopping = true;
        if (server.joinable()) server.join();
        if (listener >= 0) ::close(listener);
    }
    ClaudeAPIStandIn(const ClaudeAPIStandIn&) = delete;
    ClaudeAPIStandIn& operator=(const ClaudeAPIStandIn&) = delete;

    bool listening() const { return port != 0; }
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port); }
    int messagesServed() const { return served; }

private:
    void serve() {
        while (!stopping) {
            pollfd waiting{listener, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0) continue;
            const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            answer(connection);
            ::close(connection);
        }
    }

    void answer(int connection) {
        std::string request;
        std::size_t headerEnd = std::string::npos;
        std::size_t bodyLength = 0;
        char buffer[65536];
        while (true) {
            pollfd readable{connection, POLLIN, 0};
            if (::poll(&readable, 1, 5000) <= 0) return;
            const ssize_t count = ::read(connection, buffer, sizeof buffer);
            if (count <= 0) return;
            request.append(buffer, static_cast<std::size_t>(count));
            if (headerEnd == std::string::npos) {
                headerEnd = request.find("\r\n\r\n");
                if (headerEnd == std::string::npos) continue;
                bodyLength = contentLength(request.substr(0, headerEnd));
            }
            if (request.size() >= headerEnd + 4 + bodyLength) break;
        }
        const std::string body = request.substr(headerEnd + 4, bodyLength);
        if (!request.starts_with("POST /v1/messages") || request.starts_with("POST /v1/messages/")) {
            send(connection, "404 Not Found", "text/plain", "");
            return;
        }
        ++served;
        const std::string model = quotedMember(body, "model");
        const std::string message = R"({"id":"msg_1","type":"message","role":"assistant","model":")" + model + "\",";
        const std::string usage = R"("usage":{"input_tokens":1,"output_tokens":1})";
        if (body.find("\"stream\":true") == std::string::npos) {
            send(connection, "200 OK", "application/json",
                 message + R"("content":[{"type":"text","text":")" + reply + R"("}],"stop_reason":"end_turn","stop_sequence":null,)" +
                     usage + "}");
            return;
        }
        const auto event = [](const char* name, const std::string& data) {
            return std::string("event: ") + name + "\ndata: " + data + "\n\n";
        };
        send(connection, "200 OK", "text/event-stream",
             event("message_start", R"({"type":"message_start","message":)" + message +
                                        R"("content":[],"stop_reason":null,"stop_sequence":null,)" + usage + "}}") +
                 event("content_block_start", R"({"type":"content_block_start","index":0,"content_block":{"type":"text","text":""}})") +
                 event("content_block_delta",
                       R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":")" + reply + "\"}}") +
                 event("content_block_stop", R"({"type":"content_block_stop","index":0})") +
                 event("message_delta",
                       R"({"type":"message_delta","delta":{"stop_reason":"end_turn","stop_sequence":null},"usage":{"output_tokens":2}})") +
                 event("message_stop", R"({"type":"message_stop"})"));
    }

    static std::size_t contentLength(const std::string& headers) {
        for (const char* name : {"\r\nContent-Length:", "\r\ncontent-length:"}) {
            const std::size_t at = headers.find(name);
            if (at != std::string::npos) return std::stoul(headers.substr(at + std::string(name).size()));
        }
        return 0;
    }

    // The text of the first `"key":"..."` in a JSON body, unescaped only as far as a model name needs.
    static std::string quotedMember(const std::string& body, const std::string& key) {
        const std::string marker = "\"" + key + "\":\"";
        const std::size_t at = body.find(marker);
        if (at == std::string::npos) return "model";
        const std::size_t start = at + marker.size();
        return body.substr(start, body.find('"', start) - start);
    }

    static void send(int connection, const std::string& status, const std::string& type, const std::string& body) {
        const std::string response = "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                                     std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        for (std::size_t sent = 0; sent < response.size();) {
            const ssize_t count = ::send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) return;
            sent += static_cast<std::size_t>(count);
        }
    }

    std::string reply;
    int listener = -1;
    unsigned short port = 0;
    std::atomic<bool> stopping = false;
    std::atomic<int> served = 0;
    std::thread server;
};

} // namespace torvel::testing
