#include "Torvel/Codex/CodexArchiveWithdrawals.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TimePoint at(double seconds) { return timePointFromSecondsSince1970(1'800'000'000 + seconds); }

DiscoveredSession find(const std::string& id, double modified, const std::string& source = "codex") {
    DiscoveredSession record;
    record.sessionId = id;
    record.source = source;
    record.modifiedAt = at(modified);
    return record;
}

TEST(CodexArchiveWithdrawals, aWithdrawnThreadStaysAwayUntilItShowsLifeOrItsHelpersWork) {
    CodexArchiveWithdrawals withdrawals;
    withdrawals.rememberWithdrawal("t", at(100), at(50));   // the catalogue's clock runs ahead
    EXPECT_TRUE(withdrawals.codexArchiveHoldsBack(find("t", 100), {}));
    EXPECT_TRUE(withdrawals.codexArchiveHoldsBack(find("t", 80), {"other"}));
    EXPECT_FALSE(withdrawals.codexArchiveHoldsBack(find("t", 80, "claude"), {})) << "only Codex threads";
    EXPECT_FALSE(withdrawals.codexArchiveHoldsBack(find("u", 80), {})) << "never withdrawn";
    // A helper of its tree runs in this scan: the thread is at work again and the memory goes.
    EXPECT_FALSE(withdrawals.codexArchiveHoldsBack(find("t", 80), {"t"}));
    EXPECT_FALSE(withdrawals.remembers("t"));

    withdrawals.rememberWithdrawal("t", at(10), at(100));
    EXPECT_FALSE(withdrawals.codexArchiveHoldsBack(find("t", 101), {})) << "written after the withdrawal";
    EXPECT_FALSE(withdrawals.codexArchiveHoldsBack(find("t", 90), {})) << "forgotten once it came back";
}

} // namespace
} // namespace torvel
