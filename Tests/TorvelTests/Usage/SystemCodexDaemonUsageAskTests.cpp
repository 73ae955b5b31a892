/*
 * Checks how the outcome of an exchange with the Codex daemon becomes an ask result, and how the
 * ask guards the exchange it calls. The mapping is a static function, fed here with outcomes made
 * by hand and a fixed time. For the guard a lambda takes the place of the exchange, so no socket
 * is opened, and two promises hold it open while a second ask is made.
 */
#include "Torvel/Usage/Codex/SystemCodexDaemonUsageAsk.h"

#include "TorvelCore/Support/JSON.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace torvel {
namespace {

using Failure = CodexUsageAskResult::Failure;
using Kind = CodexDaemonExchangeOutcome::Kind;

const TimePoint answeredAt = TimePoint(std::chrono::seconds(1'800'000'000));

TEST(CodexDaemonUsageAsk, exchangeOutcomesMapToResults) {
    // Only a secondary window is given. Its 10080 minutes are 7 x 24 x 60, so the reading must
    // appear under sevenDay.
    const JSON limits = JSON::parse(
        R"({"rateLimits":{"planType":"pro","secondary":{"windowDurationMins":10080,"usedPercent":7,"resetsAt":1800500000}}})");
    const std::optional<CodexUsageAskResult> reading =
        SystemCodexDaemonUsageAsk::result(CodexDaemonExchangeOutcome::resultOf(AnyCodableLike::from(limits)), answeredAt);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->kind, CodexUsageAskResult::Kind::reading);
    EXPECT_EQ(reading->planRaw, "pro");
    ASSERT_TRUE(reading->windows.sevenDay);
    EXPECT_EQ(reading->windows.sevenDay->usedPercentage, 7);
    EXPECT_EQ(reading->answeredAt, answeredAt);

    // Unreachable is the one outcome here that gives no result at all instead of a failure. Of the
    // error codes, JSON-RPC's "method not found" (-32601) and "invalid request" (-32600) both
    // count as unsupported, while -32000 is a refusal.
    const std::vector<std::pair<CodexDaemonExchangeOutcome, std::optional<CodexUsageAskResult>>> cases = {
        {CodexDaemonExchangeOutcome::resultOf(AnyCodableLike::from(JSON::parse("{}"))),
         CodexUsageAskResult::failedWith(Failure::malformed)},
        {CodexDaemonExchangeOutcome::rpcError(-32601), CodexUsageAskResult::failedWith(Failure::unsupported)},
        {CodexDaemonExchangeOutcome::rpcError(-32600), CodexUsageAskResult::failedWith(Failure::unsupported)},
        {CodexDaemonExchangeOutcome::rpcError(-32000), CodexUsageAskResult::failedWith(Failure::refused)},
        {CodexDaemonExchangeOutcome::of(Kind::unreachable), std::nullopt},
        {CodexDaemonExchangeOutcome::of(Kind::untrustedPeer), CodexUsageAskResult::failedWith(Failure::foreign)},
        {CodexDaemonExchangeOutcome::of(Kind::foreignHome), CodexUsageAskResult::failedWith(Failure::foreign)},
        {CodexDaemonExchangeOutcome::of(Kind::upgradeRefused), CodexUsageAskResult::failedWith(Failure::unsupported)},
        {CodexDaemonExchangeOutcome::of(Kind::protocolViolation), CodexUsageAskResult::failedWith(Failure::malformed)},
        {CodexDaemonExchangeOutcome::of(Kind::disconnected), CodexUsageAskResult::failedWith(Failure::disconnected)},
        {CodexDaemonExchangeOutcome::of(Kind::timeout), CodexUsageAskResult::failedWith(Failure::timeout)},
        {CodexDaemonExchangeOutcome::of(Kind::cancelled), CodexUsageAskResult::cancelled()},
    };
    for (const auto& [outcome, expected] : cases) {
        EXPECT_EQ(SystemCodexDaemonUsageAsk::result(outcome, answeredAt), expected)
            << static_cast<int>(outcome.kind) << " " << outcome.code;
    }
}

TEST(CodexDaemonUsageAsk, asksTheExchangeOnceAtATimeWithTheAppsNameAndTheCallersCancellation) {
    SystemCodexDaemonUsageAsk ask;
    ask.clientVersion = "9.8.7";
    ask.now = [] { return answeredAt; };
    // The first promise tells the test that the exchange is running, the second lets it return, so
    // the order of the two asks is fixed without sleeping.
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::string> seen;
    const auto cancel = std::make_shared<std::atomic<bool>>(false);
    ask.exchange = [&](const std::string& socketPath, const std::string& home, const std::string& clientName,
                       const std::string& clientVersion, double timeout, const std::function<bool()>& isCancelled) {
        seen = {socketPath, home, clientName, clientVersion, std::to_string(timeout)};
        // A promise can be set only once, so a second call of the exchange would throw here. That
        // also guards the two asks below that must end before reaching it.
        entered.set_value();
        released.wait();
        // The flag is read only after the release, when the test has set it. Had the cancellation
        // not been passed on, the outcome would be unreachable and the ask would give no result.
        return CodexDaemonExchangeOutcome::of(isCancelled() ? Kind::cancelled : Kind::unreachable);
    };
    std::future<std::optional<CodexUsageAskResult>> first =
        std::async(std::launch::async, [&] { return ask.ask("/home/u/.codex", "/run/codex.sock", cancel); });
    entered.get_future().wait();
    EXPECT_EQ(ask.ask("/home/u/.codex", "/run/codex.sock", nullptr), CodexUsageAskResult::cancelled());
    cancel->store(true);
    release.set_value();
    EXPECT_EQ(first.get(), CodexUsageAskResult::cancelled()) << "the exchange saw the cancellation";
    // The exchange takes the socket path before the home, the reverse of the ask's own order. The
    // last entry is a timeout of 20, which the test did not set, as std::to_string prints it.
    EXPECT_EQ(seen, (std::vector<std::string>{"/run/codex.sock", "/home/u/.codex", "Torvel", "9.8.7", "20.000000"}));
    EXPECT_EQ(ask.ask("/home/u/.codex", "/run/codex.sock", cancel), CodexUsageAskResult::cancelled())
        << "cancelled before the exchange";
}

} // namespace
} // namespace torvel
