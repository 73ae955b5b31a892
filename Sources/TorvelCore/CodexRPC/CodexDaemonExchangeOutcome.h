#pragma once

#include "TorvelCore/CodexRPC/AnyCodableLike.h"

#include <cstdint>
#include <utility>

namespace torvel {

// What one exchange with a Codex daemon gave: the rate limits' "result", or why there is none.
struct CodexDaemonExchangeOutcome {
    enum class Kind {
        result,              // `result` holds the answer's "result" (null when it had none)
        rpcError,            // the daemon answered with a JSON-RPC error of `code`
        unreachable,         // the socket could not be opened or connected, or a write failed before the upgrade
        untrustedPeer,       // the peer's user id is unreadable or another user's
        foreignHome,         // the daemon serves another Codex home
        upgradeRefused,      // the WebSocket upgrade answer was missing, too long or not valid
        protocolViolation,   // a frame or envelope failed, or too many unrelated messages came
        disconnected,        // the daemon closed, a read failed, or a write failed after the upgrade
        timeout,             // the deadline passed
        cancelled,           // the caller's cancellation test said so
    };

    Kind kind = Kind::unreachable;
    AnyCodableLike result;
    std::int64_t code = 0;

    static CodexDaemonExchangeOutcome of(Kind kind) { return {kind, {}, 0}; }
    static CodexDaemonExchangeOutcome resultOf(AnyCodableLike value) { return {Kind::result, std::move(value), 0}; }
    static CodexDaemonExchangeOutcome rpcError(std::int64_t code) { return {Kind::rpcError, {}, code}; }

    bool operator==(const CodexDaemonExchangeOutcome&) const = default;
};

} // namespace torvel
