// The desktop chat cards in the store: how a read's state lands on a card, the store's asks, and
// the cards that withdraw, retire, yield and stay away.
#include "TorvelTests/ClaudeApp/ClaudeAppTestStore.h"
#include "Torvel/ClaudeApp/ClaudeApp.h"

#include "Torvel/ClaudeApp/ClaudechatCards.h"
#include "Torvel/ClaudeApp/CoworkCards.h"
#include "Torvel/Liveness/Liveness.h"
#include "TorvelCore/Claudechat/ClaudechatState.h"
#include "TorvelCore/Log/RecordingLogSink.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::ClaudeAppTestStore;

const std::string key = "claudechat:c1";

DecodedConversation conversation(TimePoint lastActivity, std::string id = "c1") {
    DecodedConversation chat;
    chat.id = std::move(id);
    chat.title = "  A   chat\xE2\x80\xAE ";
    chat.lastActivityAt = lastActivity;
    return chat;
}

DecodedConversation working(TimePoint at) {
    DecodedConversation chat = conversation(at);
    chat.isRunning = true;
    return chat;
}

DecodedConversation settled(TimePoint at, std::optional<TimePoint> settledAt) {
    DecodedConversation chat = conversation(at);
    chat.lastMessageRole = MessageRole::assistant;
    chat.settledAt = settledAt;
    return chat;
}

DecodedConversation asking(TimePoint at, PromptKind kind) {
    DecodedConversation chat = conversation(at);
    chat.awaitingInput = kind;
    return chat;
}

// A chat linked to a Cowork cloud task: its settled reads are held to the task's turn.
DecodedConversation fused(DecodedConversation chat) {
    chat.linkedSessionIds = {"cse_task1"};
    return chat;
}

class ClaudechatCardsTest : public ::testing::Test {
protected:
    void apply(const DecodedConversation& chat, std::optional<TimePoint> readStartedAt = std::nullopt) {
        const std::string cardKey = "claudechat:" + chat.id;
        fixture.chats().applyClaudechatState(ClaudechatState::derive(chat), cardKey, chat, readStartedAt);
    }
    // The conversation as a one-chat report, landed now.
    void land(const DecodedConversation& chat, std::optional<std::map<std::string, PromptKind>> asking = {}) {
        ClaudechatReadReport report;
        report.conversations = std::vector<DecodedConversation>{chat};
        report.askingConversations = std::move(asking);
        fixture.chats().applyClaudechatReadReport(report, fixture.now, fixture.now);
    }
    AgentActivity status(const std::string& id = key) const { return fixture.card(id)->status; }

    ClaudeAppTestStore fixture;
};

TEST_F(ClaudechatCardsTest, aNewChatIsACardWithItsCleanedTitleAndWorksFromTheTurnItStarted) {
    apply(working(fixture.now));
    ASSERT_TRUE(fixture.card(key));
    EXPECT_EQ(fixture.card(key)->source, "claudechat");
    EXPECT_EQ(fixture.card(key)->claudechatTitle, "A chat");
    EXPECT_EQ(status(), AgentActivity::working);
    const TimePoint turn = fixture.chats().claudechatTurnStartedAt.at(key);

    fixture.advance(10);
    apply(working(fixture.now));
    EXPECT_EQ(fixture.chats().claudechatTurnStartedAt.at(key), turn) << "a card already working keeps its turn start";
    apply(settled(fixture.now, fixture.now));
    EXPECT_TRUE(fixture.card(key)->isAtRest());
    fixture.advance(10);
    apply(working(fixture.now));
    EXPECT_EQ(fixture.chats().claudechatTurnStartedAt.at(key), fixture.now) << "a resting card starts a new turn";
}

TEST_F(ClaudechatCardsTest, aReadOlderThanWhatTheWindowSawChangesNoStatusButStillTheTitle) {
    apply(settled(fixture.now, fixture.now));
    fixture.chats().claudechatStoreActivity.clear();
    fixture.chats().claudechatStoreReadAt.clear();
    fixture.chats().claudechatWindowEndedAt[key] = fixture.now;
    const AgentActivity before = status();
    DecodedConversation late = working(addingSeconds(fixture.now, 5));
    late.title = "Renamed";
    apply(late, addingSeconds(fixture.now, -1));
    EXPECT_EQ(status(), before);
    EXPECT_EQ(fixture.card(key)->claudechatTitle, "Renamed");
    EXPECT_EQ(fixture.card(key)->claudechatLastActivityAt, late.lastActivityAt);
    EXPECT_FALSE(fixture.chats().claudechatStoreActivity.contains(key));
    EXPECT_FALSE(fixture.chats().claudechatStoreReadAt.contains(key));

    // While the window shows the chat answering, a stale settled read lands working.
    fixture.chats().claudechatWindowStreaming.insert(key);
    apply(settled(fixture.now, fixture.now), addingSeconds(fixture.now, 1));
    EXPECT_EQ(status(), AgentActivity::working);
}

TEST_F(ClaudechatCardsTest, aFusedChatsSettledReadCountsOnlyOnceSettledForTheTurnItWorks) {
    struct Case {
        const char* name;
        std::optional<double> settledBeforeTurn;
        bool lands;
    };
    const std::vector<Case> cases = {
        {"settled 5 s before the turn", 5, true},
        {"settled 6 s before the turn", 6, false},
        {"never settled", std::nullopt, false},
    };
    for (const Case& c : cases) {
        ClaudeAppTestStore local;
        ClaudechatCards& chats = local.chats();
        const DecodedConversation start = fused(working(local.now));
        chats.applyClaudechatState(ClaudechatState::derive(start), key, start, local.now);
        const TimePoint turn = chats.claudechatTurnStartedAt.at(key);
        local.advance(30);
        const std::optional<TimePoint> settledAt =
            c.settledBeforeTurn ? std::optional(addingSeconds(turn, -*c.settledBeforeTurn)) : std::nullopt;
        const DecodedConversation done = fused(settled(local.now, settledAt));
        chats.applyClaudechatState(ClaudechatState::derive(done), key, done, local.now);
        EXPECT_EQ(local.card(key)->isAtRest(), c.lands) << c.name;
        EXPECT_EQ(chats.claudechatStoreActivity.at(key) == ClaudechatActivity::working(), !c.lands) << c.name;
    }
}

TEST_F(ClaudechatCardsTest, aFusedChatAskingSinceATurnKeepsItsAskAgainstAnUnsettledRead) {
    apply(fused(working(fixture.now)));
    fixture.advance(5);
    apply(fused(asking(fixture.now, PromptKind::permission)), fixture.now);
    ASSERT_EQ(status(), AgentActivity::needsInput);
    const TimePoint askedAt = fixture.now;
    fixture.advance(20);
    apply(fused(settled(fixture.now, addingSeconds(askedAt, -6))), fixture.now);
    EXPECT_EQ(status(), AgentActivity::needsInput) << "the ask holds";
    EXPECT_TRUE(fixture.holds(key, ClaudechatCards::storeAskId(PromptKind::permission, key)));
    EXPECT_EQ(fixture.chats().claudechatStoreActivity.at(key), ClaudechatActivity::working());
}

TEST_F(ClaudechatCardsTest, aChatThatArrivesAskingOpensItsAskSilentlyAndAShownCardThatStartsAskingChimes) {
    land(asking(fixture.now, PromptKind::question), std::map<std::string, PromptKind>{{"c1", PromptKind::question}});
    EXPECT_EQ(status(), AgentActivity::needsInput);
    EXPECT_TRUE(fixture.holds(key, "claudechat-store:question:claudechat:c1"));
    EXPECT_EQ(fixture.askSounds, 0);
    EXPECT_EQ(fixture.store->claudeApp().claudechatPermissionAnswerHintKey(key), "claudechat_permission_answer_hint");

    // The next read asks for permission instead: the question goes, the permission comes, heard.
    fixture.advance(3);
    land(asking(fixture.now, PromptKind::permission), std::map<std::string, PromptKind>{{"c1", PromptKind::permission}});
    EXPECT_FALSE(fixture.holds(key, "claudechat-store:question:claudechat:c1"));
    EXPECT_TRUE(fixture.holds(key, "claudechat-store:permission:claudechat:c1"));
    EXPECT_EQ(fixture.askSounds, 0) << "the card was already asking";
    land(asking(fixture.now, PromptKind::permission), std::map<std::string, PromptKind>{{"c1", PromptKind::permission}});
    EXPECT_EQ(fixture.card(key)->openPrompts.size(), 1u) << "no second prompt";

    // A later read without the ask resolves it; a resting card that starts asking is heard.
    land(settled(fixture.now, fixture.now), std::map<std::string, PromptKind>{});
    EXPECT_TRUE(fixture.card(key)->openPrompts.empty());
    EXPECT_FALSE(fixture.store->claudeApp().claudechatPermissionAnswerHintKey(key));
    land(asking(fixture.now, PromptKind::permission), std::map<std::string, PromptKind>{{"c1", PromptKind::permission}});
    EXPECT_EQ(fixture.askSounds, 1);
}

TEST_F(ClaudechatCardsTest, storeAsksAreNeitherOpenedOnADismissedCardNorReleasedWithoutAnAskingMap) {
    land(settled(fixture.now, fixture.now));
    fixture.store->sessions().at(key).needsYouDismissLatch = true;
    land(asking(fixture.now, PromptKind::permission));
    EXPECT_TRUE(fixture.card(key)->openPrompts.empty());

    fixture.store->sessions().at(key).needsYouDismissLatch = false;
    land(asking(fixture.now, PromptKind::permission));
    ASSERT_EQ(fixture.card(key)->openPrompts.size(), 1u);
    fixture.chats().releaseClaudechatStoreAsksClaudeNoLongerHolds(std::nullopt, {});
    EXPECT_EQ(fixture.card(key)->openPrompts.size(), 1u) << "a read that did not tell releases nothing";
    // A chat the read no longer shows loses its ask and keeps no turn running.
    fixture.chats().releaseClaudechatStoreAsksClaudeNoLongerHolds(std::map<std::string, PromptKind>{}, {});
    EXPECT_TRUE(fixture.card(key)->openPrompts.empty());
    EXPECT_NE(status(), AgentActivity::working);
}

TEST_F(ClaudechatCardsTest, switchingChatsOffResolvesEveryStoreAskQuestionsFirst) {
    for (const char* id : {"c2", "c1"}) {
        DecodedConversation both = asking(fixture.now, PromptKind::question);
        both.id = id;
        apply(both);
    }
    fixture.chats().openClaudechatStoreAsk("claudechat:c1", PromptKind::permission, fixture.now, false);
    fixture.chats().resolveEveryClaudechatStoreAsk();
    for (const char* id : {"claudechat:c1", "claudechat:c2"}) EXPECT_TRUE(fixture.card(id)->openPrompts.empty()) << id;
}

TEST_F(ClaudechatCardsTest, theStoreEndsAnAnswerTheWindowLostAndSaysSoOnce) {
    apply(working(fixture.now));
    fixture.advance(10);
    const TimePoint lostSince = fixture.now;
    fixture.store->promptInput(StatusInput::observationEnded(), key);
    ASSERT_TRUE(fixture.card(key)->unobservedRestPending);
    ASSERT_EQ(status(), AgentActivity::idle);
    fixture.chats().claudechatWindowLostAnswerSince[key] = lostSince;
    fixture.advance(5);
    DecodedConversation ended = settled(fixture.now, fixture.now);
    ended.transcriptActivityAt = fixture.now;
    apply(ended, fixture.now);
    EXPECT_FALSE(fixture.chats().claudechatWindowLostAnswerSince.contains(key));
    EXPECT_FALSE(fixture.card(key)->unobservedRestPending);
    const std::vector<std::string> expected{"claude window: the store read the end of an answer the window lost; announced once"};
    EXPECT_EQ(fixture.windowLines, fixture.card(key)->status == AgentActivity::finishedFlare ? expected
                                                                                          : std::vector<std::string>{});
}

TEST_F(ClaudechatCardsTest, aReadLandsOnlyRecentChatsAndLogsEachDistinctSummaryOnce) {
    ClaudechatReadReport report;
    report.summary = ClaudechatReadSummary{.store = ClaudechatReadSummary::Store::decoded, .windowMinutes = 30};
    report.conversations = std::vector<DecodedConversation>{conversation(addingSeconds(fixture.now, -1799), "fresh"),
                                                            conversation(addingSeconds(fixture.now, -1800), "aged"),
                                                            conversation(addingSeconds(fixture.now, 60), "ahead")};
    fixture.chats().applyClaudechatReadReport(report, fixture.now, fixture.now);
    fixture.chats().applyClaudechatReadReport(report, fixture.now, fixture.now);
    EXPECT_TRUE(fixture.card("claudechat:fresh"));
    EXPECT_TRUE(fixture.card("claudechat:ahead"));
    EXPECT_FALSE(fixture.card("claudechat:aged"));
    EXPECT_EQ(fixture.chatLines, std::vector<std::string>{report.summary->logLine()});

    // A report without a list changes nothing but may log its line.
    report.conversations.reset();
    report.summary->store = ClaudechatReadSummary::Store::absent;
    fixture.chats().applyClaudechatReadReport(report, fixture.now, fixture.now);
    EXPECT_TRUE(fixture.card("claudechat:fresh"));
    EXPECT_EQ(fixture.chatLines.size(), 2u);
}

TEST_F(ClaudechatCardsTest, aChatCardThatTheReadNoLongerShowsLeavesUnlessTheUserHoldsIt) {
    struct Case {
        const char* name;
        std::function<void(SessionSnapshot&)> hold;
        bool stays;
    };
    const std::vector<Case> cases = {
        {"idle", [](SessionSnapshot&) {}, false},
        {"parked", [](SessionSnapshot& c) { c.parked = true; }, true},
        {"archived", [](SessionSnapshot& c) { c.archived = true; }, true},
        {"marked done", [](SessionSnapshot& c) { c.manuallyDone = true; }, true},
        {"dismiss-latched", [](SessionSnapshot& c) { c.needsYouDismissLatch = true; }, true},
        {"with a reminder", [](SessionSnapshot& c) { c.reminderDueAt = addingSeconds(c.lastActivity, 600); }, true},
    };
    for (const Case& c : cases) {
        ClaudeAppTestStore local;
        const DecodedConversation chat = settled(local.now, local.now);
        local.chats().applyClaudechatState(ClaudechatState::derive(chat), key, chat, local.now);
        c.hold(local.store->sessions().at(key));
        local.chats().claudechatWindowLostAnswerSince[key] = local.now;
        local.chats().withdrawStaleClaudechatCards({}, local.now);
        EXPECT_EQ(local.card(key) != nullptr, c.stays) << c.name;
        EXPECT_TRUE(local.chats().claudechatWindowLostAnswerSince.empty()) << c.name << ": only kept keys keep the mark";
    }

    // Restored from the archive 1799 s ago it stays; 1800 s ago it goes.
    for (const auto& [since, stays] : std::vector<std::pair<double, bool>>{{1799, true}, {1800, false}}) {
        ClaudeAppTestStore local;
        const DecodedConversation chat = settled(local.now, local.now);
        local.chats().applyClaudechatState(ClaudechatState::derive(chat), key, chat, local.now);
        local.store->liveness().noteAppCardRestored(key, local.now);
        local.advance(since);
        local.chats().withdrawStaleClaudechatCards({}, local.now);
        EXPECT_EQ(local.card(key) != nullptr, stays) << since;
    }
}

TEST_F(ClaudechatCardsTest, chatsQuietForHalfAnHourRetireAndAHeldOneStopsWorking) {
    apply(settled(fixture.now, fixture.now));
    fixture.advance(1);
    apply(working(fixture.now), std::nullopt);
    DecodedConversation other = working(fixture.now);
    other.id = "c2";
    apply(other);
    fixture.store->sessions().at("claudechat:c2").parked = true;
    fixture.advance(1799);
    fixture.chats().withdrawAgedClaudechatCards(fixture.now);
    EXPECT_TRUE(fixture.card(key)) << "1799 s is fresh";
    fixture.advance(1);
    fixture.chats().withdrawAgedClaudechatCards(fixture.now);
    EXPECT_FALSE(fixture.card(key));
    ASSERT_TRUE(fixture.card("claudechat:c2")) << "a parked card stays";
    EXPECT_NE(status("claudechat:c2"), AgentActivity::working) << "but no turn keeps running on it";
}

TEST_F(ClaudechatCardsTest, aChatThatIsACloudTasksWorkYieldsToTheTaskCard) {
    apply(working(fixture.now));
    DecodedConversation parkedChat = working(fixture.now);
    parkedChat.id = "c2";
    apply(parkedChat);
    fixture.store->sessions().at("claudechat:c2").parked = true;
    fixture.chats().openClaudechatStoreAsk("claudechat:c2", PromptKind::question, fixture.now, false);
    fixture.addCard("cowork:cse_task1").source = "cowork";
    fixture.cowork().coworkCloudAttachedChats = {{"cowork:cse_task1", "c1"}};
    fixture.chats().claudechatCloudLinks["c2"] = {"cse_task1"};
    fixture.chats().claudechatWindowStreaming = {"claudechat:c2"};

    fixture.chats().yieldClaudechatCardsToCloudTasks();
    EXPECT_FALSE(fixture.card(key));
    ASSERT_TRUE(fixture.card("claudechat:c2")) << "parked, it stays";
    EXPECT_TRUE(fixture.card("claudechat:c2")->openPrompts.empty());
    EXPECT_NE(status("claudechat:c2"), AgentActivity::working);
    EXPECT_TRUE(fixture.chats().claudechatWindowStreaming.empty());

    // A link to a task without a card does not yield.
    fixture.chats().claudechatCloudLinks["c3"] = {"cse_nocard"};
    EXPECT_FALSE(fixture.chats().claudechatChatYieldsToCloudTask("c3"));
}

TEST_F(ClaudechatCardsTest, aChatRemovedForGoodStaysAwayUntilItShowsNewerActivity) {
    const TimePoint last = fixture.now;
    land(settled(last, last));
    fixture.store->archiveCard(key, false);
    fixture.store->removeArchivedCard(key, [this](const std::string& id) { fixture.store->claudeApp().claudechat().noteClaudechatConversationRemoved(id); });
    ASSERT_FALSE(fixture.card(key));
    const auto lines = fixture.environment.logSink->lines();
    EXPECT_TRUE(std::ranges::any_of(lines, [](const LogLine& line) {
        return line.category == "AppState" && line.message == "🅧 removed claudechat row=claudechat:c1 kept away until new activity";
    }));

    land(settled(last, last));
    EXPECT_FALSE(fixture.card(key)) << "the same activity keeps it away";
    fixture.advance(1);
    land(settled(fixture.now, fixture.now));
    EXPECT_TRUE(fixture.card(key));
    EXPECT_TRUE(fixture.chats().dismissedClaudechatConversations.empty());
}

TEST_F(ClaudechatCardsTest, chatsWaitingWithoutACardAreKnownButNotShown) {
    land(settled(fixture.now, fixture.now), std::map<std::string, PromptKind>{{"c1", PromptKind::question},
                                                                              {"elsewhere", PromptKind::permission}});
    EXPECT_EQ(fixture.store->claudeApp().claudechat().claudechatKnownNotShown,
              (std::map<std::string, PromptKind>{{"elsewhere", PromptKind::permission}}));
}

} // namespace
} // namespace torvel
