/*
 * Pins the text form of each usage ask failure in both directions, so a renamed case or a looser
 * reader fails here.
 */
#include "Torvel/Usage/Codex/CodexUsageAskResult.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(CodexUsageAskResult, failureRawValuesAreTheCaseNamesAndNothingElseReadsBack) {
    using F = CodexUsageAskResult::Failure;
    const std::vector<std::pair<F, std::string_view>> cases = {
        {F::unavailable, "unavailable"}, {F::launch, "launch"},   {F::timeout, "timeout"},
        {F::disconnected, "disconnected"}, {F::unsupported, "unsupported"}, {F::refused, "refused"},
        {F::malformed, "malformed"},     {F::foreign, "foreign"},
    };
    for (const auto& [failure, raw] : cases) {
        EXPECT_EQ(rawValue(failure), raw);
        EXPECT_EQ(fromRaw<F>(raw), failure) << raw;
    }
    // Reading back is exact: letter case and a trailing space count, and "cancelled" and "reading"
    // are other results of an ask, not failures.
    for (const std::string_view raw : {"", "Refused", "refused ", "cancelled", "reading"}) {
        EXPECT_EQ(fromRaw<F>(raw), std::nullopt) << raw;
    }
}

} // namespace
} // namespace torvel
