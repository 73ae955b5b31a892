#pragma once

#include "TorvelCore/CodexRPC/AnyCodableLike.h"

#include <cstdint>
#include <string>
#include <variant>

namespace torvel {

// Why a request to a Codex app-server child gave no result.
struct CodexAppServerError {
    // No executable file at the path the client was given.
    struct ExecutableMissing {
        std::string path;
        bool operator==(const ExecutableMissing&) const = default;
    };
    // The system refused to start the child.
    struct ProcessLaunchFailed {
        std::string description;
        bool operator==(const ProcessLaunchFailed&) const = default;
    };
    // The envelope could not be written, or not serialised.
    struct WriteFailed {
        std::string description;
        bool operator==(const WriteFailed&) const = default;
    };
    // The child answered with a JSON-RPC error.
    struct RequestFailed {
        std::int64_t code = 0;
        std::string message;
        bool operator==(const RequestFailed&) const = default;
    };
    // No child runs for the client, or the child ended or was stopped while the request waited.
    struct NotConnected {
        bool operator==(const NotConnected&) const = default;
    };
    // The request's time limit passed before its answer.
    struct RequestTimedOut {
        bool operator==(const RequestTimedOut&) const = default;
    };
    using Case = std::variant<ExecutableMissing, ProcessLaunchFailed, WriteFailed, RequestFailed, NotConnected, RequestTimedOut>;

    Case value;

    static CodexAppServerError executableMissing(std::string path) { return {ExecutableMissing{std::move(path)}}; }
    static CodexAppServerError processLaunchFailed(std::string description) {
        return {ProcessLaunchFailed{std::move(description)}};
    }
    static CodexAppServerError writeFailed(std::string description) { return {WriteFailed{std::move(description)}}; }
    static CodexAppServerError requestFailed(std::int64_t code, std::string message) {
        return {RequestFailed{code, std::move(message)}};
    }
    static CodexAppServerError notConnected() { return {NotConnected{}}; }
    static CodexAppServerError requestTimedOut() { return {RequestTimedOut{}}; }

    template <typename Case>
    const Case* as() const {
        return std::get_if<Case>(&value);
    }

    bool operator==(const CodexAppServerError&) const = default;
};

// What a request's completion gets: the answer's "result", or why there is none.
using CodexRequestResult = std::variant<AnyCodableLike, CodexAppServerError>;

} // namespace torvel
