#include "TorvelBridge/ExchangeLimits.h"

#include "TorvelCore/Bridge/BridgeBudgets.h"

namespace torvel {

namespace {

constexpr long oneDaySeconds = 86400;

} // namespace

ExchangeLimits ExchangeLimits::forEvent(const BlockingDecision& decision) {
    if (!decision.isBlocking()) return ExchangeLimits{};
    ExchangeLimits limits;
    limits.connectMilliseconds = 3000;
    limits.sendSeconds = oneDaySeconds;
    limits.receiveSeconds = oneDaySeconds;
    limits.alarmSeconds = 8;
    if (decision.isGeminiPermission()) {
        // A call Gemini runs without asking goes on at once: nothing is held to wait for.
        limits.pauseMilliseconds = decision.isGeminiCallRunWithoutAsking ? 0 : 250;
        limits.receiveSeconds = static_cast<long>(BridgeBudgets::geminiPermissionWaitSeconds);
    }
    return limits;
}

} // namespace torvel
