#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace torvel {

// Why a grant of Codex's trust did not go through.
struct CodexHookTrustFailure {
    enum class Kind {
        refused,       // the app-server answered `method` with a JSON-RPC error
        noClient,      // no app-server client to ask
        listFailed,    // the first "hooks/list" failed otherwise
        noneOfOurs,    // Codex lists none of the app's handlers it could grant or count as trusted
        writeFailed,   // "config/batchWrite" failed otherwise
        notConfirmed,  // the second listing failed or did not show every grant trusted
    };

    Kind kind = Kind::noClient;
    std::string method;  // `refused` only
    std::int64_t code = 0;
    std::string message;

    static CodexHookTrustFailure refused(std::string method, std::int64_t code, std::string message) {
        return {Kind::refused, std::move(method), code, std::move(message)};
    }
    static CodexHookTrustFailure of(Kind kind) { return {kind, {}, 0, {}}; }

    bool operator==(const CodexHookTrustFailure&) const = default;
};

} // namespace torvel
