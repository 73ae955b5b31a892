#pragma once

#include "TorvelCore/CodexRPC/CodexWebSocketCodec.h"
#include "TorvelCore/Support/Bytes.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>

namespace torvel::testing {

// The server end of a WebSocket on a Unix socket, driven step by step from the test's own thread:
// every call waits at most a few seconds for the client, so a test that goes wrong fails instead
// of hanging. The socket file gets `mode`; it is removed when the server goes.
class FakeWebSocketServer {
public:
    struct Frame {
        std::uint8_t opcode = 0;
        Bytes payload;
    };

    explicit FakeWebSocketServer(std::string socketPath, mode_t mode = 0600) : path(std::move(socketPath)) {
        listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), std::min(path.size(), sizeof address.sun_path - 1));
        if (::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listening, 8) != 0) {
            ::close(listening);
            listening = -1;
        }
        ::chmod(path.c_str(), mode);
    }
    ~FakeWebSocketServer() {
        if (connection >= 0) ::close(connection);
        if (listening >= 0) ::close(listening);
        ::unlink(path.c_str());
    }
    FakeWebSocketServer(const FakeWebSocketServer&) = delete;
    FakeWebSocketServer& operator=(const FakeWebSocketServer&) = delete;

    bool isListening() const { return listening >= 0; }

    bool accept(int seconds = 10) {
        if (!waitFor(listening, POLLIN, seconds)) return false;
        connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        return connection >= 0;
    }

    // Whether the client has sent something (or closed) by now.
    bool readable() const { return connection >= 0 && waitFor(connection, POLLIN, 0); }

    // The client's upgrade request, up to and including its blank line.
    std::optional<std::string> readUpgrade() {
        std::string request;
        while (request.find("\r\n\r\n") == std::string::npos) {
            const auto byte = readBytes(1);
            if (!byte) return std::nullopt;
            request.push_back(static_cast<char>((*byte)[0]));
        }
        return request;
    }

    // The answer that accepts `request`.
    static std::string acceptingAnswer(const std::string& request) {
        const std::string marker = "Sec-WebSocket-Key: ";
        const auto at = request.find(marker);
        const std::string key = request.substr(at + marker.size(), request.find("\r\n", at) - at - marker.size());
        return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
               CodexWebSocketCodec::acceptValue(key) + "\r\n\r\n";
    }

    bool send(const Bytes& bytes) const { return ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size()); }
    bool send(const std::string& text) const { return send(bytesOf(text)); }

    // An unmasked server frame with the final bit.
    static Bytes frame(std::uint8_t opcode, const Bytes& payload) {
        Bytes out{static_cast<std::uint8_t>(0x80 | opcode)};
        if (payload.size() <= 125) {
            out.push_back(static_cast<std::uint8_t>(payload.size()));
        } else {
            out.push_back(126);
            out.push_back(static_cast<std::uint8_t>(payload.size() >> 8));
            out.push_back(static_cast<std::uint8_t>(payload.size()));
        }
        out.insert(out.end(), payload.begin(), payload.end());
        return out;
    }
    static Bytes text(const std::string& message) { return frame(1, bytesOf(message)); }

    // One masked client frame, unmasked; nothing when the client sent none in time.
    std::optional<Frame> readFrame() {
        const auto header = readBytes(2);
        if (!header) return std::nullopt;
        if (((*header)[1] & 0x80) == 0) return std::nullopt;
        std::uint64_t length = (*header)[1] & 0x7F;
        if (length == 126 || length == 127) {
            const auto extended = readBytes(length == 126 ? 2 : 8);
            if (!extended) return std::nullopt;
            length = 0;
            for (const auto byte : *extended) length = (length << 8) | byte;
        }
        const auto mask = readBytes(4);
        const auto payload = readBytes(static_cast<std::size_t>(length));
        if (!mask || !payload) return std::nullopt;
        Frame frame{static_cast<std::uint8_t>((*header)[0] & 0x0F), *payload};
        for (std::size_t index = 0; index < frame.payload.size(); ++index) frame.payload[index] ^= (*mask)[index % 4];
        return frame;
    }

    // Whether the client closed its end: the next read gives end of stream.
    bool readsEndOfStream() {
        if (!waitFor(connection, POLLIN, 10)) return false;
        std::uint8_t byte = 0;
        return ::recv(connection, &byte, 1, 0) == 0;
    }

    // Later writes of the client fail at once; the server can still write.
    void stopReading() const { ::shutdown(connection, SHUT_RD); }

    void closeConnection() {
        if (connection >= 0) ::close(connection);
        connection = -1;
    }

private:
    static bool waitFor(int fd, short events, int seconds) {
        pollfd watched{fd, events, 0};
        return ::poll(&watched, 1, seconds * 1000) > 0;
    }

    std::optional<Bytes> readBytes(std::size_t count) const {
        Bytes out;
        while (out.size() < count) {
            if (!waitFor(connection, POLLIN, 10)) return std::nullopt;
            std::uint8_t buffer[4096];
            const ssize_t got = ::recv(connection, buffer, std::min(sizeof buffer, count - out.size()), 0);
            if (got <= 0) return std::nullopt;
            out.insert(out.end(), buffer, buffer + got);
        }
        return out;
    }

    std::string path;
    int listening = -1;
    int connection = -1;
};

} // namespace torvel::testing
