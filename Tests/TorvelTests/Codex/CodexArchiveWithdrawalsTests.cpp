/*
 * Checks when a withdrawn Codex thread is held back from the sessions a scan finds, and what lets
 * it return. One object serves the whole test, so order matters: the first checks must leave the
 * withdrawal of t in place, while in the loop each return makes the object forget it.
 */
#include "Torvel/Codex/CodexArchiveWithdrawals.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

// Counts from one fixed base, so only differences matter: at(100.5) is half a second after
// at(100).
TimePoint at(double seconds) { return timePointFromSecondsSince1970(1'800'000'000 + seconds); }

DiscoveredSession find(const std::string& id, double modified, const std::string& source = "codex") {
    DiscoveredSession record;
    record.sessionId = id;
    record.source = source;
    record.modifiedAt = at(modified);
    return record;
}

TEST(CodexArchiveWithdrawals, aWithdrawnThreadStaysAwayUntilItIsModifiedHasACardOrItsHelpersWork) {
    CodexArchiveWithdrawals withdrawals;
    std::set<std::string> withCards;
    const auto hasCard = [&](const std::string& thread) { return withCards.contains(thread); };
    withdrawals.rememberWithdrawal("t", at(100));
    EXPECT_TRUE(withdrawals.codexArchiveHoldsBack(find("t", 100), {}, hasCard)) << "not modified since";
    EXPECT_TRUE(withdrawals.codexArchiveHoldsBack(find("t", 80), {"other"}, hasCard));
    EXPECT_FALSE(withdrawals.codexArchiveHoldsBack(find("t", 80, "claude"), {}, hasCard)) << "only Codex threads";
    EXPECT_FALSE(withdrawals.codexArchiveHoldsBack(find("t", 80, "unknown"), {}, hasCard));
    EXPECT_FALSE(withdrawals.codexArchiveHoldsBack(find("u", 80), {}, hasCard)) << "never withdrawn";
    // Still one entry: the finds let through above, of other sources or of u, neither dropped t
    // nor added anything.
    EXPECT_EQ(withdrawals.codexArchiveWithdrawnRollouts().size(), 1u);

    const struct {
        const char* name;
        double modified;
        std::set<std::string> roots;
        bool hasCard;
    } comeBack[] = {{"modified after the withdrawal", 100.5, {}, false},
                    {"the root of a helper at work in this scan", 80, {"t"}, false},
                    {"a card of its own again", 80, {}, true}};
    for (const auto& c : comeBack) {
        // Renewed in each round, since the round before ended with the withdrawal forgotten.
        withdrawals.rememberWithdrawal("t", at(100));
        withCards = c.hasCard ? std::set<std::string>{"t"} : std::set<std::string>{};
        EXPECT_FALSE(withdrawals.codexArchiveHoldsBack(find("t", c.modified), c.roots, hasCard)) << c.name;
        EXPECT_FALSE(withdrawals.codexArchiveWithdrawnRollouts().contains("t")) << c.name << ": forgotten";
        withCards.clear();
        // Modified at 50, before the withdrawal at 100, and with neither card nor helper: it would
        // be held back if the withdrawal were still remembered.
        EXPECT_FALSE(withdrawals.codexArchiveHoldsBack(find("t", 50), {}, hasCard)) << c.name << ": stays back";
    }
}

} // namespace
} // namespace torvel
