/*
 * Checks that an answered card keeps drawing what it showed while asking, and goes back to live
 * data once its glow has ended. The list store's statuses start the ask and then the cooling,
 * ListCardModels hands out the card model by session id, and the test moves the after-glow clock
 * by hand.
 */
#include "TorvelTests/List/SessionListTestStore.h"

#include "Torvel/List/ListCardModels.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::testing;

namespace {

QString stateWord(SessionCardModel& card) { return card.identityLine()->property("stateWord").toString(); }
QString title(SessionCardModel& card) { return card.identityLine()->property("title").toString(); }

} // namespace

TEST(SessionCardCooling, anAnsweredCardKeepsTheFaceItWasAnsweredByUntilItsGlowIsGone) {
    SessionListTestStore list;
    list.reduceMotion = false;
    list.card("ask", "web").userDisplayName = "Deploy";
    list.card("w1", "web");
    ListCardModels models;
    models.setController(&list.controller);
    const TimePoint start = list.test.now;
    list.setStatuses({{"ask", AgentActivity::needsInput}}, start);
    SessionCardModel* card = models.model("ask");
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->property("regime").toString(), QStringLiteral("askState"));
    // The word is recorded rather than spelled out, so later checks compare against what this card
    // really showed.
    const QString askingWord = stateWord(*card);

    // Answered; the live card moves on while the plate still shows it cooling.
    list.setStatuses({{"ask", AgentActivity::working}}, addingSeconds(start, 1));
    ASSERT_TRUE(list.resolution.isCooling("ask"));
    // Works on a copy and hands it back through setSessions, so the store receives the new name as
    // a change while the card is cooling.
    StoreCore::Sessions cards = list.test.store->sessionMap();
    cards.at("ask").userDisplayName = "Something else";
    list.test.store->setSessions(std::move(cards));
    list.settle();
    ASSERT_EQ(models.model("ask"), card) << "the same card cools";
    EXPECT_EQ(card->property("regime").toString(), QStringLiteral("askState"));
    EXPECT_EQ(stateWord(*card), askingWord);
    EXPECT_EQ(title(*card), QStringLiteral("Deploy")) << "the frozen words, not the live ones";
    EXPECT_TRUE(card->property("asking").toBool());

    // The glow goes: the card draws its live snapshot again, with no store change to prompt it.
    list.afterGlowClock.advanceTo(0.3);
    list.settle();
    ASSERT_FALSE(list.resolution.isCooling("ask"));
    // Looked up again because, after cooling, the test does not require the same model object.
    card = models.model("ask");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->property("regime").toString(), QStringLiteral("plain"));
    EXPECT_EQ(title(*card), QStringLiteral("Something else"));
    EXPECT_NE(stateWord(*card), askingWord);
}
