/*
 * Checks the ledger that holds completions back until a set of replies has been written. Its two
 * calls return the completions that have come due instead of running them, so the tests pass each
 * result to `runAll`; a result that is dropped is a completion that never runs.
 */
#include "Torvel/HookServer/QuitReplyLedger.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

void runAll(const std::vector<QuitReplyLedger::Completion>& completions) {
    for (const auto& completion : completions) completion();
}

TEST(QuitReplyLedger, releasesEachWaiterOnceAllOfItsRepliesAreWrittenInRegistrationOrder) {
    QuitReplyLedger ledger;
    std::vector<std::string> order;
    runAll(ledger.whenRepliesWritten({"conn:1", "conn:2"}, [&] { order.push_back("first"); }));
    runAll(ledger.whenRepliesWritten({"conn:2"}, [&] { order.push_back("second"); }));
    runAll(ledger.whenRepliesWritten({"conn:3"}, [&] { order.push_back("third"); }));

    runAll(ledger.replyWritten("conn:9"));  // a reply nobody waits for
    EXPECT_TRUE(order.empty());
    runAll(ledger.replyWritten("conn:1"));
    EXPECT_TRUE(order.empty());
    // This is the last reply the first waiter lacks and the only one the second wants, so one call
    // returns both completions, in registration order.
    runAll(ledger.replyWritten("conn:2"));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(ledger.waiters().size(), 1u);
    EXPECT_EQ(ledger.waiters()[0].outstanding, std::set<std::string>{"conn:3"});
    runAll(ledger.replyWritten("conn:3"));
    EXPECT_EQ(order.back(), "third");
    EXPECT_TRUE(ledger.waiters().empty());
}

TEST(QuitReplyLedger, anEmptySetIsDueAtOnceAndNotKept) {
    QuitReplyLedger ledger;
    bool ran = false;
    runAll(ledger.whenRepliesWritten({}, [&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ledger.waiters().empty());
}

} // namespace
} // namespace torvel
