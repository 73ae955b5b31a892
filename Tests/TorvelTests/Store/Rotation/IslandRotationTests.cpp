/*
 * Checks which session the island shows and how it turns through the active ones. startIfNeeded
 * ranks the visible active cards, those that need input first and then by latest activity, and
 * picks the card to show; rotateToNext then steps through that order and wraps. With fewer than
 * two active cards nothing rotates, and startIfNeeded hands back the single card's id, if there is
 * one. Later calls may name just the cards that moved, which must give the same order as reading
 * them all.
 */
#include "Torvel/Store/Rotation/IslandRotation.h"
#include "Torvel/Store/Rotation/MostActiveSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace torvel {
namespace {

const TimePoint start = timePointFromSecondsSince1970(1'738'314'300);
// The clock stands still at start, so the order of cards depends only on the offsets given to
// card().
const TorvelClock clock([] { return start; });

// Activity times are seconds after start, so a larger number means a more recent card.
SessionSnapshot card(AgentActivity status, double secondsAfterStart, bool manuallyDone = false) {
    SessionSnapshot session(start, clock);
    session.status = status;
    session.lastActivity = addingSeconds(start, secondsAfterStart);
    session.manuallyDone = manuallyDone;
    return session;
}

TEST(IslandRotation, activeCardsRankNeedsYouFirstThenTheMostRecent) {
    // Three cards stay out of the turn for different reasons: "idle" has no work, "done-by-hand"
    // is marked done, and "hidden" is in the hidden set although it needs input. "asks" leads with
    // the oldest activity of the three left because status outranks time; "new-work" at 9 then
    // beats "old-work" at 1.
    const std::map<std::string, SessionSnapshot> sessions{
        {"idle", card(AgentActivity::idle, 50)},
        {"old-work", card(AgentActivity::working, 1)},
        {"new-work", card(AgentActivity::workingBackground, 9)},
        {"asks", card(AgentActivity::needsInput, 0)},
        {"done-by-hand", card(AgentActivity::working, 20, true)},
        {"hidden", card(AgentActivity::needsInput, 30)},
    };
    IslandRotation rotation;
    // With three active cards there is a rotation, so no single id is returned.
    EXPECT_EQ(rotation.startIfNeeded(sessions, {"hidden"}), std::nullopt);
    EXPECT_EQ(rotation.activeIds(), (std::vector<std::string>{"asks", "new-work", "old-work"}));
    EXPECT_EQ(rotation.rotatingSessionId(), "asks");
    EXPECT_EQ(mostActiveSessionId(sessions, {"hidden"}), "asks");
    // mostActiveSessionId does not skip cards marked done, unlike the rotation: once "asks" is
    // hidden too, "done-by-hand" at 20 beats "new-work" at 9.
    EXPECT_EQ(mostActiveSessionId(sessions, {"hidden", "asks"}), "done-by-hand")
        << "among working cards the most recent, marked done or not";
    EXPECT_EQ(mostActiveSessionId({}, {}), std::nullopt);
}

TEST(IslandRotation, turnsThroughTheActiveCardsAndStopsBelowTwo) {
    std::map<std::string, SessionSnapshot> sessions{
        {"a", card(AgentActivity::working, 3)},
        {"b", card(AgentActivity::working, 2)},
        {"c", card(AgentActivity::working, 1)},
    };
    IslandRotation rotation;
    int announced = 0;
    QObject::connect(&rotation, &IslandRotation::rotatingSessionIdChanged, [&] { ++announced; });
    rotation.startIfNeeded(sessions, {});
    std::vector<std::optional<std::string>> shown{rotation.rotatingSessionId()};
    for (int turn = 0; turn < 3; ++turn) {
        rotation.rotateToNext();
        shown.push_back(rotation.rotatingSessionId());
    }
    // The order is a, b, c by falling activity time, and the third turn wraps back to the first
    // card.
    EXPECT_EQ(shown, (std::vector<std::optional<std::string>>{"a", "b", "c", "a"}));
    // One announcement comes from the start, which goes from no card to "a", and one from each of
    // the three turns.
    EXPECT_EQ(announced, 4);

    sessions.at("b").status = AgentActivity::idle;
    sessions.at("c").status = AgentActivity::idle;
    EXPECT_EQ(rotation.startIfNeeded(sessions, {}), "a") << "the only active card";
    // A lone active card is returned to the caller and not rotated, so the rotating id is cleared.
    EXPECT_EQ(rotation.rotatingSessionId(), std::nullopt);
}

TEST(IslandRotation, onlyACardOfHigherRankInterruptsTheOneShown) {
    std::map<std::string, SessionSnapshot> sessions{
        {"a", card(AgentActivity::working, 1)},
        {"b", card(AgentActivity::working, 2)},
    };
    IslandRotation rotation;
    rotation.startIfNeeded(sessions, {});
    ASSERT_EQ(rotation.rotatingSessionId(), "b");
    // Turns away from "b", the first in order at 2 seconds, so that "b" is the card waiting when
    // it changes below.
    rotation.rotateToNext();
    ASSERT_EQ(rotation.rotatingSessionId(), "a");

    // At 10 seconds "b" sorts ahead of "a", but a change of order within one rank must not cut
    // short the card on show.
    sessions.at("b").lastActivity = addingSeconds(start, 10);
    rotation.startIfNeeded(sessions, {});
    EXPECT_EQ(rotation.rotatingSessionId(), "a") << "a more recent card of the same rank waits its turn";

    sessions.at("b").status = AgentActivity::needsInput;
    rotation.startIfNeeded(sessions, {});
    EXPECT_EQ(rotation.rotatingSessionId(), "b") << "a card that needs the user interrupts";
}

// Read again only for the cards that moved, the turn keeps the order a full read gives.
TEST(IslandRotation, theCardsThatMovedKeepTheOrderOfAFullRead) {
    using Sessions = std::map<std::string, SessionSnapshot>;
    // The full order here is c, a, b: "c" needs input, "a" at 3 is more recent than "b" at 2, and
    // "d" is idle.
    const Sessions before{
        {"a", card(AgentActivity::working, 3)},
        {"b", card(AgentActivity::working, 2)},
        {"c", card(AgentActivity::needsInput, 1)},
        {"d", card(AgentActivity::idle, 4)},
    };
    // Each case changes the cards and names the ones it moved. For example "d" turning to work at
    // 4 seconds lands after "c" and before "a" at 3. In the last case no card moved and only the
    // hidden set differs, so hiding has to take effect even when the moved set is empty.
    const struct {
        const char* what;
        std::function<void(Sessions&)> change;
        std::set<std::string> moved;
        std::set<std::string> hidden;
        std::vector<std::string> active;
    } cases[] = {
        {"a card turns active", [](Sessions& cards) { cards.at("d").status = AgentActivity::working; }, {"d"}, {},
         {"c", "d", "a", "b"}},
        {"a card rests", [](Sessions& cards) { cards.at("c").status = AgentActivity::idle; }, {"c"}, {}, {"a", "b"}},
        {"a card works again later", [](Sessions& cards) { cards.at("b").lastActivity = addingSeconds(start, 9); },
         {"b"}, {}, {"c", "b", "a"}},
        {"a card marked done by hand", [](Sessions& cards) { cards.at("a").manuallyDone = true; }, {"a"}, {},
         {"c", "b"}},
        {"a card came", [](Sessions& cards) { cards.emplace("e", card(AgentActivity::needsInput, 5)); }, {"e"}, {},
         {"e", "c", "a", "b"}},
        {"a card hidden without moving", [](Sessions&) {}, {}, {"a"}, {"c", "b"}},
    };
    for (const auto& test : cases) {
        Sessions sessions = before;
        IslandRotation rotation;
        // This first full read gives the rotation an order for the second call to update from the
        // moved cards.
        rotation.startIfNeeded(sessions, {});
        test.change(sessions);
        rotation.startIfNeeded(sessions, test.hidden, test.moved);
        EXPECT_EQ(rotation.activeIds(), test.active) << test.what;
        // A new rotation reads the same cards in full; matching the same expected list proves that
        // both ways agree.
        IslandRotation fresh;
        fresh.startIfNeeded(sessions, test.hidden);
        EXPECT_EQ(fresh.activeIds(), test.active) << test.what;
    }
}

} // namespace
} // namespace torvel
