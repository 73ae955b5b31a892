/*
 * Checks the decision whether a card's work is sealed as done, made from its snapshot and optional
 * git facts. Rules apply in order, so most rows set up a card that would pass and then add one
 * fact that changes the answer. A working card stays open even with a manual mark, and that mark
 * in turn outweighs a dirty tree. For other cards, an open ask, an interruption, a veto or an
 * unseen turn end keeps the seal off.
 */
#include "TorvelCore/Status/Done/SessionDoneSeal.h"

#include <gtest/gtest.h>

#include <functional>

namespace torvel {
namespace {

TEST(SessionDoneSeal, sealsFinishedWorkByTheFirstRuleThatApplies) {
    const TorvelClock clock([] { return timePointFromSecondsSince1970(1'700'000'000); });
    struct Case {
        const char* label;
        std::function<void(SessionSnapshot&)> configure;
        // Absent facts differ from a dirty tree: an exit seal holds when there are none, but fails
        // against a dirty tree unless the card was also declared done. The fields are a clean
        // tree, an upstream and the count of unpushed commits.
        std::optional<SessionGitFacts> git;
        bool sealed;
    };
    // The shared starting point has its turn end seen and nothing else. It does not seal by
    // itself, so a row that expects true owes it to what it adds, be it the exit or a clean tree.
    const auto clean = [](SessionSnapshot& card) { card.turnEndSeen = true; };
    const std::vector<Case> cases{
        {"manually done with a dirty tree", [](SessionSnapshot& card) { card.manuallyDone = true; },
         SessionGitFacts{false, true, 3}, true},
        {"manually done but still working",
         [](SessionSnapshot& card) {
             card.manuallyDone = true;
             card.status = AgentActivity::working;
         },
         std::nullopt, false},
        {"waiting on the user", [&](SessionSnapshot& card) {
             clean(card);
             card.exitSealed = true;
             card.status = AgentActivity::needsInput;
         }, std::nullopt, false},
        {"sealed by the exit", [&](SessionSnapshot& card) {
             clean(card);
             card.exitSealed = true;
         }, std::nullopt, true},
        {"not sealed by anything", clean, std::nullopt, false},
        {"the last turn was interrupted", [&](SessionSnapshot& card) {
             clean(card);
             card.exitSealed = true;
             card.interrupted = true;
         }, std::nullopt, false},
        {"the turn end was never seen", [](SessionSnapshot& card) { card.exitSealed = true; }, std::nullopt, false},
        {"vetoed", [&](SessionSnapshot& card) {
             clean(card);
             card.exitSealed = true;
             card.sealVetoed = true;
         }, std::nullopt, false},
        {"declared done and sealed despite a dirty tree", [&](SessionSnapshot& card) {
             clean(card);
             card.exitSealed = true;
             card.declaredDone = true;
         }, SessionGitFacts{false, false, 0}, true},
        {"a clean tree without upstream", clean, SessionGitFacts{true, false, 0}, true},
        {"a clean tree with unpushed commits", clean, SessionGitFacts{true, true, 2}, false},
        {"a clean tree with everything pushed", clean, SessionGitFacts{true, true, 0}, true},
        {"a dirty tree", [&](SessionSnapshot& card) {
             clean(card);
             card.exitSealed = true;
         }, SessionGitFacts{false, false, 0}, false},
        {"an ask still open", [&](SessionSnapshot& card) {
             clean(card);
             card.exitSealed = true;
             card.openPrompts.push_back(OpenPrompt{"p", PromptKind::question, PromptOrigin::socket, {}});
         }, std::nullopt, false},
    };
    for (const Case& c : cases) {
        // A new card for each row keeps the marks of one row out of the next.
        SessionSnapshot card(std::nullopt, clock);
        c.configure(card);
        EXPECT_EQ(sessionDoneSeal(card, c.git), c.sealed) << c.label;
    }
}

} // namespace
} // namespace torvel
