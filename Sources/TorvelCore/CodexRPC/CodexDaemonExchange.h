#pragma once

#include "TorvelCore/CodexRPC/CodexDaemonExchangeOutcome.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// One short, self-contained exchange with a Codex daemon over its socket: connect, check that the
// peer is this user, upgrade to WebSocket, introduce ourselves, check the daemon serves the
// expected home, and read the account's rate limits. Nothing survives the call.
namespace torvel::CodexDaemonExchange {

inline constexpr std::string_view handshakePath = "/rpc";
inline constexpr std::array<std::string_view, 3> methods = {"initialize", "initialized", "account/rateLimits/read"};

// Runs on the calling thread and blocks it for at most about `timeout` seconds (at least 0.01),
// plus up to a second of connecting and 0.2 s of closing. `isCancelled` is asked at every wait,
// at least every 20 ms. Messages over `maximumMessageBytes` end the exchange, and so does the
// unrelated message past `maximumSkipped`.
CodexDaemonExchangeOutcome readRateLimits(const std::string& socketPath, const std::string& expectedHome,
                                          const std::string& clientName, const std::string& clientVersion, double timeout,
                                          std::int64_t maximumMessageBytes, std::int64_t maximumSkipped,
                                          const std::function<bool()>& isCancelled);

} // namespace torvel::CodexDaemonExchange
