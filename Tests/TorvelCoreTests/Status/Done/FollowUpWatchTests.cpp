/*
 * Covers the two halves of FollowUpWatch. The static kind function decides from one session
 * whether it is waiting for the user, has just completed or needs no watching. An instance then
 * compares successive maps of those kinds and returns which cards to cancel and which to arm. The
 * first map is only learnt, so the calls must come in order on the same watch.
 */
#include "TorvelCore/Status/Done/FollowUpWatch.h"

#include "TorvelCoreTests/Card/CardTestSnapshots.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::cardNow;
using testing::cardSnapshot;
using Kind = FollowUpWatch::Kind;
using Changes = FollowUpWatch::Changes;

TEST(FollowUpWatch, aCardIsWatchedWhileItNeedsTheUserOrHasJustCompleted) {
    // Builds a resting card by age and applies the extra change last, so a case can override what
    // was set here.
    auto finished = [](double secondsAgo, const std::function<void(SessionSnapshot&)>& adjust = {}) {
        return cardSnapshot(AgentActivity::idle, [&](SessionSnapshot& s) {
            s.enteredBucketAt = addingSeconds(cardNow, -secondsAgo);
            if (adjust) adjust(s);
        });
    };
    const struct {
        const char* what;
        SessionSnapshot session;
        // A card presented as done is not watched even while it needs input. The flag is passed in
        // beside the session and not read from it.
        bool sealed;
        bool wantsCompleted;
        std::optional<Kind> kind;
    } cases[] = {
        {"needs input", cardSnapshot(AgentActivity::needsInput), false, false, Kind::needsYou},
        {"presented done", cardSnapshot(AgentActivity::needsInput), true, false, std::nullopt},
        {"marked done by the user",
         cardSnapshot(AgentActivity::needsInput, [](SessionSnapshot& s) { s.manuallyDone = true; }), false, false,
         std::nullopt},
        {"agent-list card without asks",
         cardSnapshot(AgentActivity::needsInput, [](SessionSnapshot& s) { s.claudeAgentListOnly = true; }), false,
         false, std::nullopt},
        {"agent-list card holding an ask",
         cardSnapshot(AgentActivity::needsInput,
                      [](SessionSnapshot& s) {
                          // The agent-list flag alone keeps a card that needs input from being
                          // watched; a held permission outweighs it.
                          s.claudeAgentListOnly = true;
                          testing::holdPermission(s);
                      }),
         false, false, Kind::needsYou},
        {"completed, not wanted", finished(600), false, false, std::nullopt},
        {"completed ten minutes ago", finished(600), false, true, Kind::completed},
        {"completed thirteen hours ago", finished(13 * 3600.0), false, true, std::nullopt},
        {"thirteen hours, dismissal latch set",
         finished(13 * 3600.0, [](SessionSnapshot& s) { s.needsYouDismissLatch = true; }), false, true,
         Kind::completed},
        {"thirteen hours, manual rest pending",
         finished(13 * 3600.0, [](SessionSnapshot& s) { s.manualRestPhase = SessionRestPhase::pending; }), false,
         true, Kind::completed},
        {"still working", cardSnapshot(AgentActivity::working), false, true, std::nullopt},
    };
    // Ten minutes is recent enough and thirteen hours is not, unless the dismissal latch is set or
    // a manual rest is pending. Completed cards also need wantsCompleted, which does not affect
    // needsYou.
    for (const auto& c : cases) {
        EXPECT_EQ(FollowUpWatch::kind(c.session, c.sealed, cardNow, c.wantsCompleted), c.kind) << c.what;
    }
}

TEST(FollowUpWatch, armsOncePerEpisodeAfterTheFirstObservationLearnt) {
    FollowUpWatch watch;
    EXPECT_EQ(watch.observe({{"waiting", Kind::needsYou}, {"calm", std::nullopt}}), Changes{})
        << "cards already waiting at start get nothing";
    EXPECT_EQ(watch.observe({{"waiting", Kind::needsYou}, {"calm", std::nullopt}}), Changes{});

    // The first list holds cancellations and the second holds cards to arm. A newly armed card is
    // in both, so whatever was set for it earlier is cleared first, while "waiting" is just
    // cancelled.
    EXPECT_EQ(watch.observe({{"waiting", std::nullopt}, {"calm", Kind::needsYou}}),
              (Changes{{"calm", "waiting"}, {"calm"}}));
    EXPECT_EQ(watch.observe({{"waiting", Kind::needsYou}, {"calm", Kind::needsYou}}),
              (Changes{{"waiting"}, {"waiting"}}))
        << "answered and asking again is a new episode";
    // Going from needsYou to completed is a new episode for "calm", although it was watched before
    // and after. The unchanged "waiting" appears in neither list.
    EXPECT_EQ(watch.observe({{"waiting", Kind::needsYou}, {"calm", Kind::completed}}), (Changes{{"calm"}, {"calm"}}));

    // A card missing from the map counts as no longer watched. "new" was never seen, yet it is
    // armed at once, since only the first map of a watch is learnt in silence.
    EXPECT_EQ(watch.observe({{"waiting", Kind::needsYou}, {"new", Kind::needsYou}}), (Changes{{"calm", "new"}, {"new"}}))
        << "a card that went is cancelled, a new one armed";
}

TEST(FollowUpWatch, switchingOnAgainArmsEveryWaitingCard) {
    FollowUpWatch watch;
    watch.observe({{"waiting", Kind::needsYou}});
    // Switching off forgets the episodes but does not bring back the silent first look. "waiting"
    // is therefore armed although its kind has not changed.
    watch.switchOff();
    EXPECT_EQ(watch.observe({{"waiting", Kind::needsYou}, {"calm", std::nullopt}}),
              (Changes{{"waiting"}, {"waiting"}}));
}

} // namespace
} // namespace torvel
