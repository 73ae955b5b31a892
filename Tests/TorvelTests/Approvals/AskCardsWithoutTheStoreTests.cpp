/*
 * Takes the store away from under an open approval card and an open question card, then works
 * their controls. Each test first brings its card into a state with something to lose, and asserts
 * that state so the later calls are not made on an empty card. After endStore the actions must do
 * nothing harmful, and the next refresh turns the card into one that is not present.
 */
#include "Torvel/Approvals/ApprovalCardModel.h"
#include "Torvel/Store/Records/Records.h"
#include "Torvel/Approvals/QuestionCardModel.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::AppStateTestStore;

// The island may take the store down before its cards: what the cards still hold then (a shown
// request, a question's answer state, a jump's banner) must reach nothing.
TEST(AskCardsWithoutTheStore, anApprovalCardAndItsBannerKeepStill) {
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    fixture.addCard("s1");
    store.handlePermissionRequest(
        AppStateTestStore::event("PermissionRequest",
                                 {{"session_id", "s1"}, {"tool_name", "Bash"}, {"tool_input", {{"command", "ls"}}}}),
        "p1", fixture.slot("s1"));
    if (store.surface().kind() != IslandSurface::Kind::approvalCard) store.pendingAsks().showNextPending();
    ApprovalCardModel card(fixture.appState());
    // Recorded while the store is alive and after the card was built, so the banner is up when the
    // store goes.
    store.records().recordJumpOutcome(JumpOutcome::failed(JumpFailure::noForegroundClient()), "s1", false);
    ASSERT_TRUE(card.present());
    ASSERT_TRUE(card.jumpFailureBanner()->shown());

    // From here on the `store` reference must not be used; the test goes through `card` alone.
    fixture.endStore();
    for (const char* role : {"deny", "allowOnce", "always", "dismiss"}) card.activate(role);
    card.cardClicked();
    card.jumpFailureBanner()->dismiss();
    // Dismissing works on the banner's own state as well, so it closes even though there is no
    // store record left to clear.
    EXPECT_FALSE(card.jumpFailureBanner()->shown());
    card.refresh();
    EXPECT_FALSE(card.present());
    // Without a store the click is not treated as a missed jump. With a live store that merely
    // lacks the session, the same click would shake the card.
    EXPECT_EQ(card.shakeCount(), 0);
}

TEST(AskCardsWithoutTheStore, aQuestionCardsAnswerStateKeepsStill) {
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    fixture.addCard("s1").cwd = "/work/s1";
    // Two questions, so the card is in its multi-question form: the first has options to choose
    // from, the second has none and needs a typed answer.
    const JSON items = JSON::array({{{"question", "Which?"}, {"options", JSON::array({{{"label", "A"}}, {{"label", "B"}}})}},
                                    {{"question", "Why?"}}});
    store.handleAskUserQuestion(AppStateTestStore::event("PermissionRequest", {{"session_id", "s1"},
                                                                               {"tool_name", "AskUserQuestion"},
                                                                               {"tool_input", {{"questions", items}}}}),
                                "q1", fixture.slot("s1"));
    // The surface is set directly, so the question card is the one showing whatever the request
    // itself brought up.
    store.setSurface(IslandSurface::questionCard("s1"));
    QuestionCardModel card(fixture.appState());
    card.setJumpPresenter(JumpPresenter::standIn());
    ASSERT_TRUE(card.present());
    ASSERT_TRUE(card.multiQuestion());

    fixture.endStore();
    // Until the next refresh the card keeps its state; its actions find no store.
    card.setFieldFocused(true);
    card.chooseRow(1);
    card.setTextInput(QStringLiteral("because"));
    card.setFieldFocused(false);
    card.submitTyped();
    for (const char* role : {"back", "deny", "dismiss"}) card.pressKey(role);
    card.jumpToSession();
    // Read before the refresh, while the card still holds its question: with no store there is no
    // queue to count, and the tag comes back empty.
    EXPECT_TRUE(card.queueTag().isEmpty());
    card.refresh();
    EXPECT_FALSE(card.present());
}

} // namespace
} // namespace torvel
