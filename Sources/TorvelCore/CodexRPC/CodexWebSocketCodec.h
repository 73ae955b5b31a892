#pragma once

#include "TorvelCore/Support/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The client side of the WebSocket that Codex speaks on its Unix sockets: the upgrade request and
// the check of its answer, and the frames the client writes. Text messages only, no extensions,
// no subprotocol. No input or output and no clock; the random key and masks are drawn by the
// two functions at the end, from the kernel's random source.
namespace torvel::CodexWebSocketCodec {

inline constexpr std::uint8_t continuationOpcode = 0;
inline constexpr std::uint8_t textOpcode = 1;
inline constexpr std::uint8_t closeOpcode = 8;
inline constexpr std::uint8_t pingOpcode = 9;
inline constexpr std::uint8_t pongOpcode = 10;
// The largest payload of one client frame.
inline constexpr std::size_t maximumClientPayload = 8 * 1024 * 1024;
// The largest upgrade answer, up to and including its blank line.
inline constexpr std::size_t maximumUpgradeHead = 16 * 1024;

// The upgrade request for `requestPath` ("/" for the control socket) with `key`.
std::string upgradeRequest(std::string_view requestPath, std::string_view key);

// The Sec-WebSocket-Accept value the server must give for `key`.
std::string acceptValue(std::string_view key);

// Whether the head of the server's answer (up to and including its blank line) is an acceptable
// switch to WebSocket for `key`; false is the protocol's `invalidUpgrade`.
bool validateUpgrade(std::string_view head, std::string_view key);

// One complete, final, masked client frame; nothing (the protocol's `invalidFrame`) for a mask
// that is not 4 bytes, an opcode other than text, close, ping and pong, a payload over 8 MiB or a
// control payload over 125 bytes.
std::optional<Bytes> clientFrame(const Bytes& payload, std::uint8_t opcode, const Bytes& mask);

// Where the head of an answer ends (just after its first blank line) in `bytes`, or nothing.
std::optional<std::size_t> headEnd(const Bytes& bytes);

// A new handshake key: 16 random bytes in standard Base64 (24 characters).
std::string handshakeKey();
// A new masking key: 4 random bytes.
Bytes frameMask();

} // namespace torvel::CodexWebSocketCodec
