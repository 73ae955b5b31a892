/*
 * Drives the card actions of a real AppState through a test store: answering a permission from its
 * card, answering the queue's head by hot key, and clicking a card. A card answer carries a
 * decision, a prompt id and the row the card was drawn at. A refused press returns false and
 * leaves the queue as it was; an accepted one takes the ask off the queue and leaves a reply under
 * that session's id. Steps inside a test build on each other, since every answer changes which ask
 * is at the head.
 */
#include "Torvel/Jump/JumpPresenter.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Cards/CardActions.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using Decision = CardActions::CardApprovalDecision;

class AppStateCardActions : public ::testing::Test {
protected:
    // Cards "a" and "b" each hold one Bash permission, "a" first.
    void SetUp() override {
        fixture.addCard("a");
        fixture.addCard("b");
        for (const char* id : {"a", "b"}) {
            store.handlePermissionRequest(
                AppStateTestStore::event("PermissionRequest", {{"session_id", id}, {"tool_name", "Bash"}}),
                std::string("conn:") + id, fixture.slot(id));
        }
        // A fatal failure in SetUp keeps the test body from running, so the tests can index the
        // first two asks without checking again.
        ASSERT_EQ(store.permissions().size(), 2u);
    }

    // Returns a copy, so an id taken before an answer can still be used for a stale press once its
    // ask has left the queue.
    std::string prompt(std::size_t index) const { return store.permissions().at(index).promptId; }

    AppStateTestStore fixture;
    // Must stay declared after the fixture, because members are initialised in declaration order
    // and this one calls into it.
    AppState& store = fixture.appState();
};

TEST_F(AppStateCardActions, answersOnlyTheHeadAsItWasDrawn) {
    // Rules out a lasting approval on the head itself, so the Always press below has the right id
    // and row and can be refused only for its decision.
    store.permissionQueue()[0].allowsPersistentApproval = false;
    const std::string first = prompt(0);
    const std::string second = prompt(1);
    // The second ask really is at index 1, so id and row agree with the queue and the press is
    // still refused: only row 0 may answer.
    EXPECT_FALSE(store.cardActions().answerCardApproval(Decision::deny, second, 1)) << "a row drawn behind the head is inert";
    EXPECT_FALSE(store.cardActions().answerCardApproval(Decision::deny, second, 0)) << "a prompt that is not at the head";
    EXPECT_FALSE(store.cardActions().answerCardApproval(Decision::always, first, 0)) << "the request allows no lasting rule";
    EXPECT_EQ(store.permissions().size(), 2u);
    EXPECT_TRUE(fixture.replies().empty());

    EXPECT_TRUE(store.answerCardApproval(QStringLiteral("deny"), QString::fromStdString(first), 0));
    // Stops the test if no reply came, since at() would throw on the missing key.
    ASSERT_EQ(fixture.replies().count("a"), 1u);
    EXPECT_EQ(fixture.replies().at("a"), std::vector<std::string>{StatusReplies::deny()});
    EXPECT_EQ(store.permissions().size(), 1u);

    // The queue now holds just the second ask. This press has row 0 but an old id, and the next
    // has the head's id but row 1, so neither a matching id nor a matching row is enough alone.
    EXPECT_FALSE(store.cardActions().answerCardApproval(Decision::deny, first, 0)) << "a press after the ask was answered";
    EXPECT_FALSE(store.cardActions().answerCardApproval(Decision::allowOnce, second, 1))
        << "the second card's press from its inert drawing stays inert after it moved up";
    EXPECT_EQ(store.permissions().size(), 1u);

    EXPECT_TRUE(store.cardActions().answerCardApproval(Decision::allowOnce, second, 0)) << "drawn again at the head";
    EXPECT_EQ(fixture.replies().at("b"), std::vector<std::string>{StatusReplies::allow()});
    EXPECT_TRUE(store.permissions().empty());
    // With the queue empty, an unknown decision word and a negative row must still come back as a
    // plain false.
    EXPECT_FALSE(store.answerCardApproval(QStringLiteral("maybe"), QString::fromStdString(second), 0));
    EXPECT_FALSE(store.answerCardApproval(QStringLiteral("deny"), QString::fromStdString(second), -1));
}

// Claude Code's plan approval: the card offers no Always, since Claude Code asks about the next
// plan whatever rule it keeps, and the card's Allow and the approve hot key allow it with the plan.
TEST_F(AppStateCardActions, aPlanApprovalOffersNoAlwaysAndIsAllowedWithThePlan) {
    const JSON plan = {{"plan", "# Plan\n1. Write hello.txt"}, {"planFilePath", "/home/u/.claude/plans/p.md"}};
    // Built from the same JSON that goes in as tool_input, so the comparison fails if the plan is
    // lost or altered on its way to the reply.
    const std::string planAllowed = StatusReplies::askUserQuestionAllow(plan);
    const auto holdPlan = [&](const std::string& id) {
        store.handlePermissionRequest(AppStateTestStore::event("PermissionRequest", {{"session_id", id},
                                                                                     {"tool_name", "ExitPlanMode"},
                                                                                     {"tool_input", plan}}),
                                      "conn:" + id, fixture.slot(id));
        // The return type is deduced as a value, so the caller's copy outlives the ask's removal
        // from the queue.
        return store.permissions().back();
    };
    // The fixture's Bash asks out of the way: only the head is answered from a card.
    store.denyPermission(prompt(0));
    // Index 0 again, because the first deny moved the other ask up to the head.
    store.denyPermission(prompt(0));
    ASSERT_TRUE(store.permissions().empty());

    const PermissionRequest first = holdPlan("plan-1");
    EXPECT_FALSE(first.allowsPersistentApproval);
    EXPECT_FALSE(store.cardActions().answerCardApproval(Decision::always, first.promptId, 0));
    // The refused Always left the ask in place, so the same prompt id still works here.
    EXPECT_TRUE(store.cardActions().answerCardApproval(Decision::allowOnce, first.promptId, 0));
    EXPECT_EQ(fixture.replies().at("plan-1"), std::vector<std::string>{planAllowed});

    // The hot keys answer the head of the queue; Always, which no rule keeps here, leaves it held.
    holdPlan("plan-2");
    store.approvePermission(true, std::nullopt);
    EXPECT_EQ(store.permissions().size(), 1u);
    EXPECT_FALSE(fixture.replies().count("plan-2"));
    store.approvePermission(false, std::nullopt);
    EXPECT_EQ(fixture.replies().at("plan-2"), std::vector<std::string>{planAllowed});
    EXPECT_TRUE(store.permissions().empty());
}

TEST_F(AppStateCardActions, aClickWithdrawsASealedCardAndJumpsOtherwise) {
    std::vector<std::string> jumped;
    JumpPresenter presenter;
    // The stub performs no jump and only records the id, which makes the list the evidence of
    // which clicks reached the presenter.
    presenter.jump = [&](const SessionSnapshot&, const std::string& id, AppState&) {
        jumped.push_back(id);
        return JumpOutcome::notApplicable();
    };
    fixture.addCard("sealed").exitSealed = true;
    store.cardActions().handleCardClick("sealed", presenter);
    EXPECT_FALSE(store.sessionMap().count("sealed"));

    SessionSnapshot& tombstone = fixture.addCard("tomb");
    tombstone.isTombstone = true;
    tombstone.failure = FailureInfo{"crashed", std::nullopt, fixture.now};
    store.cardActions().handleCardClick("tomb", presenter);
    // Also covers the sealed card's click, as the list has not been cleared since.
    EXPECT_TRUE(jumped.empty()) << "the click only acknowledges an unseen failure";

    fixture.addCard("plain");
    store.cardActions().handleCardClick("plain", presenter);
    // No card has this id, so the click must add nothing to the list, which is compared as a whole
    // below.
    store.cardActions().handleCardClick("gone", presenter);
    EXPECT_EQ(jumped, std::vector<std::string>{"plain"});
}

} // namespace
} // namespace torvel
