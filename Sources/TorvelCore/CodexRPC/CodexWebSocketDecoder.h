#pragma once

#include "TorvelCore/CodexRPC/CodexControlProtocolError.h"
#include "TorvelCore/CodexRPC/CodexWebSocketEvent.h"
#include "TorvelCore/Support/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace torvel {

// Reads the frames a WebSocket server writes, as they arrive in pieces of any size. One per
// connection; after an error it must not be fed again.
struct CodexWebSocketDecoder {
    // What one call yields: the events of every frame it completed, in wire order, or the error
    // (`invalidFrame` or `oversized`) that ends the connection.
    using Fed = std::variant<std::vector<CodexWebSocketEvent>, CodexControlProtocolError>;

    // Received bytes not yet consumed as a whole frame.
    Bytes buffer;
    // The payload gathered so far of a text message whose final frame has not come.
    std::optional<Bytes> fragments;
    // The largest payload of one frame and of one whole message.
    std::int64_t limit = 0;

    explicit CodexWebSocketDecoder(std::int64_t limit) : limit(limit) {}

    Fed feed(const Bytes& bytes);
    Fed feed(const std::uint8_t* bytes, std::size_t count);
};

} // namespace torvel
