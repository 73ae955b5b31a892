#pragma once

#include "TorvelCore/Support/Bytes.h"

#include <utility>

namespace torvel {

// One thing the server sent: a whole text message (valid UTF-8), a ping or a pong with its bytes,
// or a close (its status and reason checked and dropped).
struct CodexWebSocketEvent {
    enum class Kind { text, ping, pong, close };

    Kind kind = Kind::close;
    Bytes bytes;

    static CodexWebSocketEvent text(Bytes bytes) { return {Kind::text, std::move(bytes)}; }
    static CodexWebSocketEvent ping(Bytes bytes) { return {Kind::ping, std::move(bytes)}; }
    static CodexWebSocketEvent pong(Bytes bytes) { return {Kind::pong, std::move(bytes)}; }
    static CodexWebSocketEvent close() { return {Kind::close, {}}; }

    bool operator==(const CodexWebSocketEvent&) const = default;
};

} // namespace torvel
