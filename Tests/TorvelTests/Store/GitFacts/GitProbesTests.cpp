/*
 * Tests when GitProbes lets a probe of a card's folder start, either after an event on that card
 * or in a pass over the cards when the panel opens. Both ways share the last probe time kept per
 * card, so the tests first start a probe at a fixed moment and then ask again with later times
 * passed in by hand.
 */
#include "Torvel/Store/GitFacts/GitProbes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace torvel {
namespace {

const TimePoint start = timePointFromSecondsSince1970(1'738'314'300);
const TorvelClock clock([] { return start; });

// By default the card has a folder and a known branch, so mid-turn in the same folder nothing
// calls for a probe; change alters just what a case is about.
SessionSnapshot card(std::function<void(SessionSnapshot&)> change = {}) {
    SessionSnapshot session(start, clock);
    session.cwd = "/work/repo";
    session.gitBranch = "main";
    if (change) change(session);
    return session;
}

TEST(GitProbes, anEventProbesOnAFolderChangeATurnEndOrAStaleUnknownBranch) {
    struct Case {
        const char* name;
        SessionSnapshot session;
        std::optional<std::string> cwdBefore;
        std::string event;
        double secondsSinceLastProbe;
        bool probes;
    };
    const auto noBranch = [](SessionSnapshot& s) { s.gitBranch = std::nullopt; };
    // The 59 and 61 second rows bracket the wait for an unknown branch. The remote card and the
    // one without a folder get a Stop after 61 seconds, which would otherwise probe, so the
    // refusal comes from the card itself.
    const std::vector<Case> cases{
        {"a new card", card(), std::nullopt, "SessionStart", 1, true},
        {"the folder changed", card(), "/work/other", "PostToolUse", 1, true},
        {"a turn stopped", card(), "/work/repo", "Stop", 1, true},
        {"same folder, mid-turn", card(), "/work/repo", "PostToolUse", 1, false},
        {"unknown branch, probed lately", card(noBranch), "/work/repo", "PostToolUse", 59, false},
        {"unknown branch, probed long ago", card(noBranch), "/work/repo", "PostToolUse", 61, true},
        {"a remote card", card([](SessionSnapshot& s) { s.remoteHostId = "devbox"; }), std::nullopt, "Stop", 61,
         false},
        {"no folder", card([](SessionSnapshot& s) { s.cwd = std::nullopt; }), std::nullopt, "Stop", 61, false},
    };
    for (const Case& each : cases) {
        GitProbes probes;
        // Records a probe at start under the same id, which gives secondsSinceLastProbe something
        // to count from.
        ASSERT_TRUE(probes.startAfterEvent("s1", card(), std::nullopt, "SessionStart", start));
        const TimePoint now = addingSeconds(start, each.secondsSinceLastProbe);
        EXPECT_EQ(probes.startAfterEvent("s1", each.session, each.cwdBefore, each.event, now), each.probes)
            << each.name;
    }
}

TEST(GitProbes, aPanelOpeningPassRunsOncePerIntervalAndSkipsFreshCards) {
    GitProbes probes;
    const std::map<std::string, SessionSnapshot> sessions{{"a", card()}, {"b", card()}};
    ASSERT_TRUE(probes.startAfterEvent("a", sessions.at("a"), std::nullopt, "SessionStart", start));

    const TimePoint first = addingSeconds(start, 2);
    EXPECT_EQ(probes.startExpandPass(sessions, first), std::vector<std::string>{"b"}) << "a was probed 2 s ago";
    // By now a was probed 6.9 s ago, longer than the 5 s that suffice for b below, so it is the
    // interval between passes that refuses.
    EXPECT_TRUE(probes.startExpandPass(sessions, addingSeconds(first, 4.9)).empty()) << "the pass ran lately";
    EXPECT_EQ(probes.startExpandPass(sessions, addingSeconds(first, 5)), (std::vector<std::string>{"a", "b"}))
        << "the oldest probe first";
}

TEST(GitProbes, aRemovedCardLeavesNothingBehind) {
    GitProbes probes;
    ASSERT_TRUE(probes.startAfterEvent("s1", card(), std::nullopt, "SessionStart", start));
    probes.noteCompleted("s1", "/work/repo");
    EXPECT_EQ(probes.completedCwd("s1"), "/work/repo");

    probes.forget("s1");
    EXPECT_EQ(probes.completedCwd("s1"), std::nullopt);
    // With the old probe time still kept, an unknown branch in the same folder would be refused
    // after 1 s, as in the 59 second case above.
    EXPECT_TRUE(probes.startAfterEvent("s1", card([](SessionSnapshot& s) { s.gitBranch = std::nullopt; }),
                                       "/work/repo", "PostToolUse", addingSeconds(start, 1)))
        << "its last probe time went with it";
}

} // namespace
} // namespace torvel
