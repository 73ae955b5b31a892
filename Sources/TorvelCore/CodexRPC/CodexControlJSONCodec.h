#pragma once

#include "TorvelCore/CodexRPC/AnyCodableLike.h"
#include "TorvelCore/CodexRPC/CodexControlProtocolError.h"
#include "TorvelCore/CodexRPC/CodexJSONRPCMessage.h"
#include "TorvelCore/Support/Bytes.h"

#include <optional>
#include <string>
#include <variant>

// One JSON-RPC envelope per WebSocket text message, both ways. Its reading is stricter than the
// line protocol's: a message that does not fit is an error that ends the connection.
namespace torvel::CodexControlJSONCodec {

// The compact JSON of the envelope, exactly its members (no "jsonrpc" is added); nothing when a
// value cannot be written (a NaN, an infinity, text that is not UTF-8).
std::optional<Bytes> encode(const AnyCodableLike::Object& envelope);

// The reader's own complaint about text that is not JSON.
struct ReadError {
    std::string description;
    bool operator==(const ReadError&) const = default;
};

// A message, `invalidEnvelope` for JSON that is no acceptable envelope, or the reader's error.
using Decoded = std::variant<CodexJSONRPCMessage, CodexControlProtocolError, ReadError>;
Decoded decode(const Bytes& bytes);

} // namespace torvel::CodexControlJSONCodec
