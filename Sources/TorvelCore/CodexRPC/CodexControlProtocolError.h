#pragma once

namespace torvel {

// What went wrong on a WebSocket to Codex (the control socket or the daemon's); every one of them
// ends the connection.
enum class CodexControlProtocolError {
    invalidFrame,      // a client frame cannot be built, or the server broke the framing rules
    invalidUpgrade,    // the server's answer to the upgrade is no acceptable switch to WebSocket
    invalidEnvelope,   // a text message is no acceptable JSON-RPC envelope
    oversized,         // more bytes arrived than the limits allow
    truncated,         // kept for the wire's vocabulary; nothing raises it
};

} // namespace torvel
