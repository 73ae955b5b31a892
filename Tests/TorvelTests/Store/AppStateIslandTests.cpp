/*
 * Checks what the island draws from the store's state: which queued request an approval card
 * shows, what the collapsed pill says and which card is the first that can be drawn. The tests put
 * cards and requests straight into the fixture's store and pass in the fixture's own time. After a
 * card's status or the hidden set changes, refreshDerivedState has to run before the rotation is
 * read.
 */
#include "TorvelTests/Store/AppStateTestStore.h"
#include "Torvel/Store/Rotation/Rotation.h"

#include "Torvel/Store/Asks/ShownAsks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace torvel {
namespace {

using testing::AppStateTestStore;

// An approval card draws its title and jump target from its own session, so the request it shows
// must be that session's too, whatever stands at the head of the queue.
TEST(AppStateIsland, anApprovalCardShowsItsOwnSessionsRequestAndNoneWhenItHasNone) {
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    fixture.addCard("A");
    fixture.addCard("B");
    const auto request = [&](const std::string& session, const std::string& promptId) {
        return PermissionRequest{AppStateTestStore::event("PermissionRequest", {{"session_id", session}}),
                                 fixture.slot(promptId), promptId, false, false, std::nullopt};
    };
    // B is queued ahead of A on purpose: a lookup that took the head of the queue would show b1 on
    // A's card.
    store.permissionQueue().push_back(request("B", "b1"));
    store.permissionQueue().push_back(request("A", "a1"));

    // Session C has no request and gets none, although the queue is not empty. A's question card
    // gets none either, although A has a request: the kind of surface counts as well as the
    // session.
    const struct {
        IslandSurface surface;
        std::optional<std::string> shown;
    } cases[] = {
        {IslandSurface::approvalCard("A"), "a1"},
        {IslandSurface::approvalCard("B"), "b1"},
        {IslandSurface::approvalCard("C"), std::nullopt},
        {IslandSurface::questionCard("A"), std::nullopt},
        {IslandSurface::sessionList(), std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<PermissionRequest> shown = store.shownAsks().shownPermissionRequest(c.surface);
        EXPECT_EQ(shown ? std::optional<std::string>(shown->promptId) : std::nullopt, c.shown);
    }
}

TEST(AppStateIsland, thePillCountsTheNeedsYouPlateAndTheFirstDrawableCardSkipsHiddenOnes) {
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    EXPECT_EQ(store.rotation().collapsedPill(fixture.now), PillDisplay{});
    EXPECT_EQ(store.rotation().firstDrawableSessionKey(), std::nullopt);

    fixture.addCard("b").status = AgentActivity::working;
    fixture.addCard("a").status = AgentActivity::working;
    // Hiding "a" leaves "b" as the only card that can be drawn.
    fixture.hidden = {"a"};
    store.refreshDerivedState(fixture.now);
    EXPECT_EQ(store.rotation().firstDrawableSessionKey(), std::optional<std::string>("b"));
    const PillDisplay working = store.rotation().collapsedPill(fixture.now);
    EXPECT_EQ(working.tone, PillTone::quiet);
    EXPECT_TRUE(working.text.has_value());

    // Only this card changes, so the new tone comes from one card that needs input while the other
    // is still working.
    store.sessions().at("b").status = AgentActivity::needsInput;
    store.refreshDerivedState(fixture.now);
    const PillDisplay asking = store.rotation().collapsedPill(fixture.now);
    EXPECT_EQ(asking.tone, PillTone::needsYou);
    ASSERT_TRUE(asking.text.has_value());
    // Looks for the count alone, one card that needs input, and leaves the wording around it free.
    EXPECT_NE(asking.text->find("1"), std::string::npos) << *asking.text;
}

} // namespace
} // namespace torvel
