// When the desktop app's store is read, and what a landed read does: the pass over the log times,
// the consumers a read serves, and the read on its pool thread.
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Liveness/Heartbeat.h"
#include "Torvel/ClaudeApp/ClaudeApp.h"
#include "Torvel/ClaudeApp/ClaudeStoreReads.h"
#include "Torvel/Liveness/StoreLiveness.h"
#include "TorvelTests/ClaudeApp/ClaudeAppTestStore.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::ClaudeAppTestStore;
using testing::runEventLoopUntil;

const ClaudeStoreReadConsumers chats = ClaudeStoreReadConsumers::chats();
const ClaudeStoreReadConsumers cloud = ClaudeStoreReadConsumers::coworkCloud();

ClaudechatReadReport reportWith(std::vector<DecodedConversation> conversations, TimePoint at) {
    ClaudechatReadReport report;
    report.conversations = std::move(conversations);
    report.summary = ClaudechatReadSummary{.store = ClaudechatReadSummary::Store::decoded, .windowMinutes = 30};
    report.cacheReading = ReactQueryCacheReading::decoded(V8Value());
    report.askingConversations = std::map<std::string, PromptKind>{};
    (void)at;
    return report;
}

DecodedConversation chat(const std::string& id, TimePoint at) {
    DecodedConversation conversation;
    conversation.id = id;
    conversation.title = id;
    conversation.lastActivityAt = at;
    return conversation;
}

class ClaudeStoreReadsTest : public ::testing::Test {
protected:
    // One presence pass, then the landing of the read it may have started.
    void pass() {
        fixture.store->claudeApp().storeReads().integrateClaudechatPresence();
        ASSERT_TRUE(runEventLoopUntil([&] { return !fixture.reads().readInFlight(); }));
    }
    std::size_t reads() const { return fixture.reader->reads().size(); }

    ClaudeAppTestStore fixture;
};

TEST_F(ClaudeStoreReadsTest, readsOnlyWhenTheLogTimeChangedOrAConsumerWasAdded) {
    fixture.reader->set(reportWith({chat("c1", fixture.now)}, fixture.now));
    pass();
    EXPECT_EQ(reads(), 0u) << "no log file, no read";
    EXPECT_EQ(fixture.reads().claudeStoreReadConsumers, chats);

    fixture.logTime = fixture.now;
    pass();
    ASSERT_EQ(reads(), 1u);
    EXPECT_EQ(fixture.reader->reads(), std::vector<bool>{true});
    EXPECT_TRUE(fixture.card("claudechat:c1"));
    pass();
    EXPECT_EQ(reads(), 1u) << "the same log time reads nothing";

    // Cowork switched on while the desktop app runs: the cloud tasks are newly wanted.
    fixture.store->setClaudeDesktopRunning(true);
    pass();
    EXPECT_EQ(reads(), 2u);
    EXPECT_EQ(fixture.reads().claudeStoreReadConsumers, chats | cloud);
    fixture.logTime = addingSeconds(fixture.now, 3);
    pass();
    EXPECT_EQ(reads(), 3u);
    fixture.logTime.reset();
    pass();
    EXPECT_EQ(reads(), 4u) << "log files that vanished read once more";
    pass();
    EXPECT_EQ(reads(), 4u);
}

TEST_F(ClaudeStoreReadsTest, aConsumerThatChangesWhileAReadRunsDropsOutOfTheRecordAndForcesTheNextRead) {
    fixture.logTime = fixture.now;
    fixture.reader->hold();
    fixture.store->claudeApp().storeReads().integrateClaudechatPresence();
    ASSERT_TRUE(fixture.reads().readInFlight());
    fixture.store->setClaudeDesktopRunning(true);
    fixture.store->claudeApp().storeReads().integrateClaudechatPresence();
    EXPECT_EQ(fixture.reads().claudeStoreReadConsumers, chats) << "the newly wanted cloud is not recorded";
    fixture.reader->release();
    ASSERT_TRUE(runEventLoopUntil([&] { return !fixture.reads().readInFlight(); }));
    pass();
    EXPECT_EQ(reads(), 2u) << "the first pass after the landing reads for the cloud";

    // Cowork off while a read for both runs narrows the record; on again, the next pass reads.
    fixture.logTime = addingSeconds(fixture.now, 1);
    fixture.reader->hold();
    fixture.store->claudeApp().storeReads().integrateClaudechatPresence();
    fixture.setSource("cowork", false);
    fixture.store->claudeApp().storeReads().integrateClaudechatPresence();
    EXPECT_EQ(fixture.reads().claudeStoreReadConsumers, chats);
    fixture.reader->release();
    ASSERT_TRUE(runEventLoopUntil([&] { return !fixture.reads().readInFlight(); }));
    fixture.setSource("cowork", true);
    pass();
    EXPECT_EQ(reads(), 4u);
}

TEST_F(ClaudeStoreReadsTest, withChatsAndCoworkOffEveryChatCardRetiresAndNothingIsRead) {
    fixture.logTime = fixture.now;
    fixture.reader->set(reportWith({chat("c1", fixture.now)}, fixture.now));
    pass();
    ASSERT_TRUE(fixture.card("claudechat:c1"));
    fixture.reads().claudeStoreSignedOut = true;
    fixture.setSource("claudechat", false);
    fixture.setSource("cowork", false);
    pass();
    EXPECT_FALSE(fixture.card("claudechat:c1"));
    EXPECT_FALSE(fixture.reads().claudeStoreSignedOut);
    EXPECT_EQ(fixture.reads().claudeStoreReadConsumers, ClaudeStoreReadConsumers{});
    EXPECT_EQ(reads(), 1u);

    fixture.setSource("claudechat", true);
    pass();
    EXPECT_EQ(reads(), 2u) << "wanted again, chats are read although the log time stayed";
}

TEST_F(ClaudeStoreReadsTest, aCancelledReadAppliesNothing) {
    fixture.logTime = fixture.now;
    fixture.reader->set(reportWith({chat("c1", fixture.now)}, fixture.now));
    fixture.reader->hold();
    fixture.store->claudeApp().storeReads().integrateClaudechatPresence();
    ASSERT_TRUE(fixture.reads().readInFlight());
    fixture.store->stopSessionDiscovery();
    EXPECT_FALSE(fixture.reads().readInFlight());
    fixture.reader->release();
    testing::runEventLoopFor(0.2);
    EXPECT_FALSE(fixture.card("claudechat:c1"));
    EXPECT_TRUE(fixture.chatLines.empty());
}

TEST_F(ClaudeStoreReadsTest, aSignedOutStoreShowsTheBlindNoticeWhileClaudeRunsUntilDismissed) {
    ClaudechatReadReport signedOut;
    signedOut.cacheReading = ReactQueryCacheReading::signedOut();
    fixture.reader->set(signedOut);
    fixture.logTime = fixture.now;
    fixture.store->setClaudeDesktopRunning(true);
    pass();
    EXPECT_TRUE(fixture.store->claudeApp().storeReads().claudeStoreSignedOut);
    EXPECT_TRUE(fixture.store->claudeApp().claudeBlindNoticeShown());

    fixture.store->claudeApp().dismissClaudeBlindNotice();
    EXPECT_FALSE(fixture.store->claudeApp().claudeBlindNoticeShown());
    fixture.logTime = addingSeconds(fixture.now, 1);
    pass();
    fixture.store->claudeApp().refreshClaudeBlindNotice(true, true, false);
    EXPECT_FALSE(fixture.store->claudeApp().claudeBlindNoticeShown()) << "the dismissal holds through signed-out reads";

    // One read that finds the chat list re-arms it.
    fixture.reader->set(reportWith({}, fixture.now));
    fixture.logTime = addingSeconds(fixture.now, 2);
    pass();
    EXPECT_FALSE(fixture.store->claudeApp().claudeBlindNoticeDismissed());
    fixture.reader->set(signedOut);
    fixture.logTime = addingSeconds(fixture.now, 3);
    pass();
    EXPECT_TRUE(fixture.store->claudeApp().claudeBlindNoticeShown());

    // Claude not running, or both sources off: no notice.
    fixture.store->claudeApp().refreshClaudeBlindNotice(false, true, true);
    EXPECT_FALSE(fixture.store->claudeApp().claudeBlindNoticeShown());
    fixture.store->claudeApp().refreshClaudeBlindNotice(true, false, false);
    EXPECT_FALSE(fixture.store->claudeApp().claudeBlindNoticeShown());

    // This desktop lists no running applications: the heartbeat takes the app as not running, so a
    // signed-out store shows no notice and no cloud task is read.
    fixture.store->claudeApp().refreshClaudeBlindNotice(true, true, true);
    ASSERT_TRUE(fixture.store->claudeApp().claudeBlindNoticeShown());
    fixture.store->livenessPieces().runningBundleIdsOverride.reset();
    fixture.store->heartbeat().refreshClaudeDesktopPresence();
    EXPECT_FALSE(fixture.store->claudeDesktopRunning());
    EXPECT_FALSE(fixture.store->claudeApp().claudeBlindNoticeShown());
}

} // namespace
} // namespace torvel
