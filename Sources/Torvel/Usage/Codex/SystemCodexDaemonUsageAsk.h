#pragma once

#include "Torvel/Usage/Codex/CodexDaemonUsageAsk.h"
#include "TorvelCore/CodexRPC/CodexDaemonExchangeOutcome.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// Asks a running Codex daemon, over its socket, for the rate limits of the home it serves. Keeps
// no connection between asks; one daemon ask runs in the app at a time, a second one meanwhile
// answers `cancelled` at once.
struct SystemCodexDaemonUsageAsk final : CodexDaemonUsageAsk {
    using Exchange = std::function<CodexDaemonExchangeOutcome(
        const std::string& socketPath, const std::string& home, const std::string& clientName,
        const std::string& clientVersion, double timeout, const std::function<bool()>& isCancelled)>;

    static constexpr std::int64_t maximumMessageBytes = 1'048'576;
    static constexpr std::int64_t maximumSkipped = 256;

    double timeout = 20.0;
    std::string clientName = "Torvel";
    std::string clientVersion = "dev";
    std::function<TimePoint()> now = [] { return WallClock::now(); };
    Exchange exchange = &SystemCodexDaemonUsageAsk::readRateLimits;

    // The app's version as the client's.
    static SystemCodexDaemonUsageAsk live();

    std::optional<CodexUsageAskResult> ask(const std::string& home, const std::string& socketPath,
                                           const Cancellation& cancellation) const override;

    // None for a socket no daemon answers at.
    static std::optional<CodexUsageAskResult> result(const CodexDaemonExchangeOutcome& outcome, TimePoint now);

private:
    static CodexDaemonExchangeOutcome readRateLimits(const std::string& socketPath, const std::string& home,
                                                     const std::string& clientName, const std::string& clientVersion,
                                                     double timeout, const std::function<bool()>& isCancelled);
};

} // namespace torvel
