#pragma once

#include "TorvelCore/CodexRPC/AnyCodableLike.h"
#include "TorvelCore/CodexRPC/CodexRequestID.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace torvel {

// One received JSON-RPC envelope: the whole object as read, and what kind of message it is. The
// kind keeps no copy of the params or the result; they are read from `raw`.
struct CodexJSONRPCMessage {
    // The peer asks and waits for a response with the same id.
    struct Request {
        std::string method;
        CodexRequestID id;
        bool operator==(const Request&) const = default;
    };
    // The peer tells and expects no answer.
    struct Notification {
        std::string method;
        bool operator==(const Notification&) const = default;
    };
    // The successful answer to one of our requests; the answer itself is "result" of `raw`.
    struct Response {
        CodexRequestID id;
        bool operator==(const Response&) const = default;
    };
    // A failed answer, or an error the peer sends without an id.
    struct Error {
        std::optional<CodexRequestID> id;
        std::int64_t code = 0;
        std::string message;
        bool operator==(const Error&) const = default;
    };
    using Kind = std::variant<Request, Notification, Response, Error>;

    AnyCodableLike::Object raw;
    Kind kind;

    CodexJSONRPCMessage(AnyCodableLike::Object raw, Kind kind) : raw(std::move(raw)), kind(std::move(kind)) {}

    // A member of `raw`; an absent member is nothing.
    const AnyCodableLike* member(std::string_view key) const;
    const AnyCodableLike* params() const { return member("params"); }
    const AnyCodableLike* result() const { return member("result"); }

    bool operator==(const CodexJSONRPCMessage&) const = default;
};

} // namespace torvel
