/*
 * Plays out sequences of session endings, card mints, host departures and stream closures, and
 * checks what GroupCloseGuard concludes from them. Sessions that end close together, or whose host
 * has just gone, are treated as closed from outside rather than finished, so their done cards are
 * refused or taken back. The guard has no clock of its own: times are passed in as offsets from a
 * fixed start. Calls change its state, and takeBack also removes what it returns, so the order of
 * the steps within a test matters.
 */
#include "TorvelCore/Organization/Presentation/GroupCloseGuard.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

using Host = GroupCloseGuard::Host;

const TimePoint t0 = timePointFromSecondsSince1970(1'738'314'300);

TimePoint at(double seconds) { return addingSeconds(t0, seconds); }

// The clock is static because the function hands out a reference that must outlive the call.
const TorvelClock& fixedClock() {
    static const TorvelClock clock([] { return t0; });
    return clock;
}

} // namespace

TEST(GroupCloseGuard, aSessionEndedInAGroupWhenAFiveSecondWindowHoldsThreeEndings) {
    struct Case {
        std::string name;
        std::vector<double> others;  // endings of other sessions
        double mine;
        bool group;
    };
    // Three endings, counting the session's own, must fit into a closed window of 5 seconds placed
    // anywhere. Endings at 0, 4 and 8 span 8 seconds and fail, while 4, 6 and 9 span exactly 5 and
    // pass.
    const std::vector<Case> cases = {
        {"two endings are no group", {0}, 4, false},
        {"a third within the window makes one", {0, 2}, 4, true},
        {"middle of 0, 4 and 8", {0, 8}, 4, false},
        {"window [0, 5] holds both ends", {0, 2}, 5, true},
        {"just outside the window", {0, 2}, 5.5, false},
        {"a later pair counts too", {6, 9}, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupCloseGuard guard;
        for (std::size_t i = 0; i < c.others.size(); ++i) guard.noteEnding("o" + std::to_string(i), at(c.others[i]));
        guard.noteEnding("me", at(c.mine));
        EXPECT_EQ(guard.endedInAGroup("me", at(c.mine + 1)), c.group);
    }
}

TEST(GroupCloseGuard, aRevivalAfterTheFlightTimeKeepsOnlyTheFormerEnding) {
    GroupCloseGuard guard;
    guard.noteEnding("a", at(0));
    guard.noteEnding("a", at(3));  // the first ending stays
    EXPECT_EQ(guard.endings.at("a"), at(0));
    guard.noteMinted("a", false, {}, at(1));

    // Ten seconds after the ending still counts as within the flight time, so the ending and the
    // mint both stay.
    guard.noteRevived("a", at(10));
    EXPECT_EQ(guard.endings.count("a"), 1u);
    EXPECT_EQ(guard.mints.count("a"), 1u);

    guard.noteRevived("a", at(10.5));
    EXPECT_EQ(guard.endings.count("a"), 0u);
    // The ending moves to another map instead of vanishing. "a" is no longer ended, yet its time
    // remains available for judging others.
    EXPECT_EQ(guard.formerEndings.at("a"), at(0));
    EXPECT_EQ(guard.mints.count("a"), 0u);

    // The old ending still counts towards another session's group.
    guard.noteEnding("b", at(1));
    guard.noteEnding("c", at(2));
    // The former ending at 0 joins those at 1 and 2; without it there would be only two.
    EXPECT_TRUE(guard.endedInAGroup("c", at(2)));
}

TEST(GroupCloseGuard, refusesDoneCardsOfDepartedHostsAndOfGroupsOfUndeclaredSessions) {
    const std::vector<Host> terminal = {Host::app("com.example.term")};
    struct Case {
        std::string name;
        std::optional<double> hostGone;
        bool declared;
        double askedAt;
        bool refused;
    };
    // A departure counts for 60 seconds, the last one included, and overrides even a declared
    // session. A departure noted for time 10 can't affect a question asked at time 5.
    const std::vector<Case> cases = {
        {"host gone 30 s ago, even declared", 0, true, 30, true},
        {"host gone exactly 60 s ago", 0, false, 60, true},
        {"host gone 61 s ago", 0, false, 61, false},
        {"departure later than the question", 10, false, 5, false},
        {"no departure, alone", std::nullopt, false, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupCloseGuard guard;
        // Without a departure the guard stays empty, so nothing speaks against the card.
        if (c.hostGone) guard.noteHostGone(terminal[0], at(*c.hostGone));
        EXPECT_EQ(guard.refuses("s1", c.declared, terminal, at(c.askedAt)), c.refused);
    }

    // Inside a burst of endings only a session that declared itself done keeps its card.
    GroupCloseGuard burst;
    for (const char* id : {"a", "b", "c"}) burst.noteEnding(id, at(1));
    EXPECT_TRUE(burst.refuses("a", false, {}, at(2)));
    // Being declared protects against the group rule only, not against a departed host.
    EXPECT_FALSE(burst.refuses("a", true, {}, at(2)));
}

TEST(GroupCloseGuard, takesBackMintsWhoseHostLeftWithThemOrThatEndedInAGroup) {
    const Host terminal = Host::app("com.example.term");
    GroupCloseGuard guard;
    guard.noteMinted("early", false, {terminal}, at(0));
    guard.noteMinted("late", false, {terminal}, at(-0.5));
    // This mint survives the terminal's departure because its only host is herdr.
    guard.noteMinted("herdr", true, {Host::herdr()}, at(0));
    guard.noteHostGone(terminal, at(5));

    // Gone 5 s after "early" qualifies, 5.5 s after "late" does not; herdr is still there.
    EXPECT_EQ(guard.takeBack(at(6)), std::vector<std::string>{"early"});
    // A mint taken back is forgotten, so a second call can't return it again.
    EXPECT_EQ(guard.mints.count("early"), 0u);
    EXPECT_EQ(guard.mints.count("late"), 1u);

    // A group of endings takes back the undeclared mints only, in id order.
    for (const char* id : {"late", "x", "declared"}) guard.noteEnding(id, at(7));
    guard.noteMinted("declared", true, {}, at(7));
    // "x" ended in the same group but has no mint, and "declared" is exempt, so only "late" is
    // left to take back.
    EXPECT_EQ(guard.takeBack(at(8)), std::vector<std::string>{"late"});
    EXPECT_TRUE(guard.takeBack(at(9)).empty());

    // Everything is forgotten a minute on.
    guard.takeBack(at(200));
    // The call at 200 did the clearing itself. Equality with a fresh guard shows that endings,
    // departures and declared mints are gone too.
    EXPECT_EQ(guard, GroupCloseGuard{});
}

TEST(GroupCloseGuard, aClosedHerdrStreamAwaitsTheDaemonsVerdictForAMinute) {
    GroupCloseGuard guard;
    guard.noteStreamClosed(42, at(0));
    // A closed stream alone doesn't prove that herdr is gone. The daemon's number stays on offer
    // for the verdict up to and including second 60.
    EXPECT_EQ(guard.daemonAwaitingVerdict(at(60)), 42);
    EXPECT_EQ(guard.daemonAwaitingVerdict(at(61)), std::nullopt);

    // A daemon found running leaves the closure in place and records no departure.
    guard.noteDaemonVerdict(true, at(30));
    EXPECT_TRUE(guard.streamClosure);
    EXPECT_TRUE(guard.hostsGone.empty());

    guard.noteDaemonVerdict(false, at(30));
    EXPECT_FALSE(guard.streamClosure);
    // The departure is dated to the closing of the stream at 0, not to the verdict at 30, so the
    // time limits count from when herdr was lost.
    EXPECT_EQ(guard.hostsGone.at(Host::herdr()), at(0));

    GroupCloseGuard late;
    late.noteStreamClosed(42, at(0));
    // A verdict that arrives after the minute is ignored, even though it says the daemon is gone.
    late.noteDaemonVerdict(false, at(61));
    EXPECT_TRUE(late.hostsGone.empty());
    EXPECT_TRUE(late.streamClosure);

    // Herdr seen gone by other means needs no verdict any more.
    GroupCloseGuard departed;
    departed.noteStreamClosed(42, at(0));
    departed.noteHostGone(Host::app("com.example.term"), at(5));
    // Another app leaving says nothing about herdr, so the question stays open.
    EXPECT_TRUE(departed.streamClosure);
    departed.noteHostGone(Host::herdr(), at(10));
    EXPECT_FALSE(departed.streamClosure);
}

TEST(GroupCloseGuard, namesTheHostsASessionRunsIn) {
    struct Case {
        std::string name;
        std::map<std::string, std::string> captured;
        std::map<std::string, std::string> inherited;
        std::optional<std::string> bundle;
        std::vector<Host> hosts;
    };
    // A captured variable wins over the inherited one even when it is empty, so the session then
    // has no herdr host. An empty bundle id names no host either, and herdr is listed before the
    // terminal app.
    const std::vector<Case> cases = {
        {"inherited pane only", {}, {{"HERDR_PANE_ID", "p1"}}, std::nullopt, {Host::herdr()}},
        {"captured empty hides inherited", {{"HERDR_PANE_ID", ""}}, {{"HERDR_PANE_ID", "p1"}}, std::nullopt, {}},
        {"pane and terminal", {{"HERDR_PANE_ID", "p1"}}, {}, "com.example.term",
         {Host::herdr(), Host::app("com.example.term")}},
        {"empty bundle id", {}, {}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionSnapshot session(std::nullopt, fixedClock());
        session.capturedEnvironment = c.captured;
        session.inheritedEnvironment = c.inherited;
        session.termBundleId = c.bundle;
        EXPECT_EQ(GroupCloseGuard::hosts(session), c.hosts);
    }
    // Even an app with an empty id must not compare equal to herdr, or a departure of one would
    // count for the other.
    EXPECT_NE(Host::herdr(), Host::app(""));
}
