// What the Claude window's reports do to the desktop chat cards: window asks, answers that start
// and end, and how each end is told.
#include "TorvelTests/ClaudeApp/ClaudeAppTestStore.h"
#include "Torvel/ClaudeApp/ClaudeApp.h"

#include "Torvel/ClaudeApp/ClaudechatCards.h"
#include "Torvel/Store/AppState.h"
#include "TorvelCore/Claudechat/ClaudechatState.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::ClaudeAppTestStore;

// Feeds hand-built window reports to the app over a store that holds one chat card, then checks
// the card's status, its asks, the counts of how answers ended and the logged lines. The fixture's
// constructor makes the card, and each later report is compared with what the earlier ones left,
// so the order of reports within a test is part of its meaning. All reports use the fixture's
// clock, which moves only when a test advances it. An answer has to be reported streaming before
// its end can be counted.
const std::string chat = "0f8fad5b-d9cb-469f-a165-70867728950e";
const std::string key = "claudechat:" + chat;
// Built from the two strings above, which works because globals in one source file are initialised
// in the order they are written.
const std::string windowAsk = "legacy:permission:" + key;

// Makes a report with exactly one reading. With streaming false the chat is still on screen but
// not answering, which is not the same as a report that doesn't show the chat at all.
ClaudeWindowReport showing(bool streaming, bool awaiting = false, std::string id = chat) {
    return ClaudeWindowReport::observed({ClaudeWindowReading{std::move(id), streaming, awaiting}});
}

class WindowReportsTest : public ::testing::Test {
protected:
    // The card must exist before any test body runs, because card() dereferences the lookup
    // without a check. The last message is the assistant's and is dated now, so the chat counts as
    // fresh until the clock is advanced.
    WindowReportsTest() {
        DecodedConversation conversation;
        conversation.id = chat;
        conversation.lastActivityAt = fixture.now;
        conversation.lastMessageRole = MessageRole::assistant;
        fixture.chats().applyClaudechatState(ClaudechatState::derive(conversation), key, conversation, fixture.now);
    }
    void report(const ClaudeWindowReport& report) { fixture.store->claudeApp().applyClaudeWindowReport(report, fixture.now); }
    const SessionSnapshot& card() const { return *fixture.card(key); }
    // Looks the path up with find, so a path that was never counted reads as 0 and asking about it
    // adds no entry to the map.
    int count(ClaudechatWindowEndPath path) {
        const auto& counts = fixture.chats().claudechatWindowEndCounts;
        const auto found = counts.find(path);
        return found == counts.end() ? 0 : found->second;
    }

    ClaudeAppTestStore fixture;
};

TEST_F(WindowReportsTest, aStreamingWindowLandsWorkingAndItsEndIsSeenWhenTheChatStaysOnScreen) {
    std::string upper = chat;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    report(showing(true, false, upper));
    EXPECT_EQ(card().status, AgentActivity::working) << "an id that differs in case is the same chat";
    EXPECT_EQ(fixture.chats().claudechatWindowStreaming, std::set<std::string>{key});
    EXPECT_EQ(fixture.store->claudeApp().claudeWindowAppFacts(fixture.now).hasFreshChatCard, true);

    // The same chat is reported again without streaming. Because it is still on screen, the end
    // counts as seen and not as lost.
    report(showing(false));
    EXPECT_TRUE(card().isAtRest());
    EXPECT_EQ(count(ClaudechatWindowEndPath::seen), 1);
    EXPECT_TRUE(fixture.chats().claudechatWindowEndedAt.contains(key));
    EXPECT_EQ(fixture.windowLines.back(),
              "claude window: answer end seen; since launch seen 1, lost 0, ended by the store 0, kept by the store 0");
}

// A report is one store operation: the views hear once, as it lands, of the chat turning to work
// and to ask.
TEST_F(WindowReportsTest, aReportThatStartsTheChatAskingIsAnnouncedOnce) {
    // Connected after the constructor has made the card, so only the announcements caused by the
    // report below are counted.
    int announced = 0;
    QObject::connect(&fixture.appState(), &AppState::sessionsChanged, [&] { ++announced; });
    report(showing(true, true));
    ASSERT_TRUE(fixture.holds(key, windowAsk));
    EXPECT_EQ(announced, 1);
}

TEST_F(WindowReportsTest, aPermissionRequestOnAShownChatIsHeardWhileOneInTheFirstReportOpensSilently) {
    // The first report already shows the chat asking, so there was no earlier moment without the
    // ask: it opens, but no sound plays.
    report(showing(true, true));
    EXPECT_TRUE(fixture.holds(key, windowAsk));
    EXPECT_EQ(fixture.askSounds, 0) << "not seen arriving";
    EXPECT_EQ(fixture.store->claudeApp().claudechatPermissionAnswerHintKey(key), "claudechat_permission_answer_hint");

    // Streaming without awaiting closes the ask and leaves the card working. It also gives the
    // next report a state to differ from, which is why that one makes a sound.
    report(showing(true));
    EXPECT_FALSE(fixture.holds(key, windowAsk));
    EXPECT_EQ(card().status, AgentActivity::working);
    report(showing(true, true));
    EXPECT_EQ(fixture.askSounds, 1) << "the chat was on screen when it started asking";
}

TEST_F(WindowReportsTest, theWindowsAskTakesThePlaceOfTheStoresPermissionAskAndLeavesItsQuestion) {
    fixture.chats().openClaudechatStoreAsk(key, PromptKind::permission, fixture.now, false);
    fixture.chats().openClaudechatStoreAsk(key, PromptKind::question, fixture.now, false);
    // On screen, then asking: an answer that resumes streaming would resolve the store's asks.
    report(showing(false));
    // In the test above, this same step from shown to asking plays a sound. Here the store's
    // permission ask was already open, so the window's ask replaces it silently, while the
    // question ask stays.
    report(showing(true, true));
    EXPECT_TRUE(fixture.holds(key, windowAsk));
    EXPECT_FALSE(fixture.holds(key, ClaudechatCards::storeAskId(PromptKind::permission, key)));
    EXPECT_TRUE(fixture.holds(key, ClaudechatCards::storeAskId(PromptKind::question, key)));
    EXPECT_EQ(fixture.askSounds, 0) << "the store already knew it";
}

TEST_F(WindowReportsTest, anAnswerTheStoreStillCallsRunningIsKept) {
    report(showing(true));
    // Set between the two reports, so that when the window says the answer stopped, the store
    // still says it runs. The store wins: the end is counted as kept and the card goes on working.
    fixture.chats().claudechatStoreActivity[key] = ClaudechatActivity::working();
    report(showing(false));
    EXPECT_EQ(count(ClaudechatWindowEndPath::keptByTheStore), 1);
    EXPECT_EQ(count(ClaudechatWindowEndPath::seen), 0);
    EXPECT_EQ(card().status, AgentActivity::working);
}

TEST_F(WindowReportsTest, anAnswerThatStoppedOffScreenIsEndedByTheStoreOrLost) {
    // Each round builds its own store, so counts and log lines start from nothing. The rounds
    // differ only in whether the store has a transcript time later than the start of the answer.
    for (const bool storeReadTheEnd : {true, false}) {
        ClaudeAppTestStore local;
        DecodedConversation conversation;
        conversation.id = chat;
        conversation.lastActivityAt = local.now;
        conversation.lastMessageRole = MessageRole::assistant;
        local.chats().applyClaudechatState(ClaudechatState::derive(conversation), key, conversation, local.now);
        local.store->claudeApp().applyClaudeWindowReport(showing(true), local.now);
        // Moves the clock 10 s past the streaming report, so the transcript time set below falls
        // after the answer began.
        local.advance(10);
        if (storeReadTheEnd) local.chats().claudechatStoreTranscriptAt[key] = local.now;
        local.chats().claudechatStoreActivity[key] = ClaudechatActivity::yourTurn(false);
        // A warming report carries no reading of the chat, so the window can't tell how the answer
        // ended. With a transcript read 10 s after the start the end is credited to the store,
        // otherwise it is counted as lost. The card leaves working either way.
        local.store->claudeApp().applyClaudeWindowReport(ClaudeWindowReport::warming(), local.now);
        const auto& counts = local.chats().claudechatWindowEndCounts;
        const ClaudechatWindowEndPath path =
            storeReadTheEnd ? ClaudechatWindowEndPath::endedByTheStore : ClaudechatWindowEndPath::lost;
        EXPECT_EQ(counts.count(path), 1u) << storeReadTheEnd;
        EXPECT_NE(local.card(key)->status, AgentActivity::working) << storeReadTheEnd;
        if (!storeReadTheEnd) {
            EXPECT_EQ(local.windowLines.back(),
                      "claude window: answer lost before its end, card rested calmly (the window warming up); since "
                      "launch seen 0, lost 1, ended by the store 0, kept by the store 0");
            EXPECT_TRUE(local.chats().claudechatWindowLostAnswerSince.contains(key));
        }
    }
}

TEST_F(WindowReportsTest, anAgedChatIsNotMatchedAndSwitchingChatsOffEndsTheWindowsAsks) {
    report(showing(true, true));
    ASSERT_TRUE(fixture.holds(key, windowAsk));
    fixture.setSource("claudechat", false);
    // This is the same report that opened the ask above. With the source off it closes the ask,
    // stops the card working and empties the streaming set.
    report(showing(true, true));
    EXPECT_FALSE(fixture.holds(key, windowAsk));
    EXPECT_NE(card().status, AgentActivity::working);
    EXPECT_TRUE(fixture.chats().claudechatWindowStreaming.empty());

    // The source is switched back on first, so that the chat's age is the only thing left that can
    // keep the report from matching.
    fixture.setSource("claudechat", true);
    fixture.advance(1800);
    EXPECT_FALSE(fixture.chats().claudechatCardKey(chat, fixture.now)) << "1800 s quiet is not fresh";
    report(showing(true, true));
    EXPECT_FALSE(fixture.holds(key, windowAsk));
    EXPECT_FALSE(fixture.store->claudeApp().claudeWindowAppFacts(fixture.now).hasFreshChatCard);
}

// First asks for the observer while the only chat is 1800 s old and gets none, then winds the
// clock back so the same card is fresh again and asks once more.
TEST_F(WindowReportsTest, theObserverIsMadeOnlyOnceAFreshChatCardIsThereAndOnLinuxNeverPolls) {
    fixture.advance(1800);
    fixture.store->claudeApp().reconcileClaudeWindowObserver(fixture.now);
    EXPECT_FALSE(fixture.store->claudeApp().claudeWindowObserver());
    fixture.advance(-1800);
    // The flag is static and so shared by every ClaudeApp. It is cleared before the assertion
    // below, because a failed ASSERT returns at once and would leave it set for later tests.
    ClaudeApp::claudeWindowObserverRunsInline = true;
    fixture.store->claudeApp().reconcileClaudeWindowObserver(fixture.now);
    ClaudeApp::claudeWindowObserverRunsInline = false;
    ASSERT_TRUE(fixture.store->claudeApp().claudeWindowObserver());
    EXPECT_FALSE(fixture.store->claudeApp().claudeWindowObserver()->isPolling()) << "no Claude process on this system";
    EXPECT_TRUE(fixture.windowLines.empty()) << "no \"claude window:\" line";
    fixture.store->claudeApp().shutdownClaudeWindowObserver();
}

} // namespace
} // namespace torvel
