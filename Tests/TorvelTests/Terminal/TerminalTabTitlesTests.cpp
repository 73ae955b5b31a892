/*
 * Checks the parts behind Terminal tab titles without any thread: the parser turns the probe's
 * text into pairs of tty and title, the roster keeps one title per tty, and the schedule decides
 * when the next read may begin. A read starts with beginRefreshIfNeeded and stays in flight until
 * complete() takes its result, which fills or empties the roster, sets a back-off or stops further
 * reads. Time is passed in as seconds after a fixed start, so no test waits.
 */
#include "Torvel/Terminal/TerminalTabTitleProbe.h"
#include "Torvel/Terminal/TerminalTabTitleSchedule.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

const TimePoint kStart = TimePoint(std::chrono::seconds(1'700'000'000));

TimePoint at(double seconds) { return addingSeconds(kStart, seconds); }

SessionSnapshot terminalCard(std::string tty) {
    SessionSnapshot card(kStart, TorvelClock([] { return kStart; }));
    card.termBundleId = "com.apple.Terminal";
    card.ttyPath = std::move(tty);
    return card;
}

// The schedule reads the time through a pointer to this fixture, so the fixture must stay where it
// was built.
struct Schedule {
    TimePoint clock = kStart;
    TerminalTabTitleSchedule schedule{[this] { return clock; }};
    std::map<std::string, SessionSnapshot> sessions{{"s1", terminalCard("/dev/ttys004")}};

    Schedule() { schedule.terminalTabTitleReaderArmed = true; }
    // Moves the clock first, so the schedule's own clock and the time passed in agree. True means
    // that a read has begun, and complete() must follow before another can.
    bool refresh(double seconds) {
        clock = at(seconds);
        return schedule.beginRefreshIfNeeded(clock, sessions);
    }
};

} // namespace

TEST(TerminalTabTitleProbe, parsesRowsOfTtyAndTitle) {
    // The literals are split after \x1f because a hex escape takes in every hex digit that
    // follows, and the "b" of "build" would become part of it. Four lines are dropped: a tty
    // without /dev/, a row without a separator, a blank title and an empty line. In the ttys008
    // row the tty is trimmed, while the title keeps its later separator and trailing space, since
    // only the first separator splits.
    const std::string output = "/dev/ttys004\x1f" "build\n"
                               "/dev/ttys004\x1f" "deploy\r\n"
                               "ttys005\x1f" "no prefix\r"
                               "/dev/ttys006 no separator\n"
                               "/dev/ttys007\x1f" "   \n"
                               "  /dev/ttys008\t\x1f" "a\x1f" "b \n"
                               "\n";
    EXPECT_EQ(TerminalTabTitleProbe::parse(output),
              (std::vector<TerminalTabTitle>{{"/dev/ttys004", "build"}, {"/dev/ttys004", "deploy"},
                                             {"/dev/ttys008", "a\x1f" "b "}}));
    TerminalTabTitleRoster roster;
    roster.ingest(TerminalTabTitleProbe::parse(output));
    // Two rows name this tty, "build" and then "deploy", and the later one wins.
    EXPECT_EQ(roster.title("/dev/ttys004"), std::optional<std::string>("deploy"));
    EXPECT_EQ(roster.title(""), std::nullopt);
    EXPECT_EQ(TerminalTabTitleProbe::system()->readTitles(), TerminalTabTitleReadResult::terminalNotRunning());
}

TEST(TerminalTabTitleSchedule, readsAtMostEveryThirtySecondsAndOneAtATime) {
    Schedule s;
    s.schedule.terminalTabTitleReaderArmed = false;
    EXPECT_FALSE(s.refresh(0));
    s.schedule.terminalTabTitleReaderArmed = true;
    EXPECT_TRUE(s.refresh(0));
    EXPECT_FALSE(s.refresh(1));   // in flight
    s.schedule.complete(TerminalTabTitleReadResult::read({{"/dev/ttys004", "build"}}), at(0));
    EXPECT_FALSE(s.refresh(10));   // loaded 10 s ago, tried 10 s ago
    EXPECT_TRUE(s.refresh(31));
    s.schedule.complete(TerminalTabTitleReadResult::read({}), at(31));

    // A roster older than 30 s is read even when the last attempt was a moment ago.
    Schedule stale;
    EXPECT_TRUE(stale.refresh(0));
    stale.schedule.complete(TerminalTabTitleReadResult::read({}), at(0));
    // Sets the last attempt apart from the last load: at 31 seconds the attempt is 1 second old
    // but the roster 31, and the age of the roster is enough to allow a read.
    stale.schedule.terminalTabTitleLastAttemptAt = at(30);
    EXPECT_TRUE(stale.refresh(31));

    Schedule noCandidate;
    // With its only card in another terminal program, an armed schedule still has nothing to read
    // for.
    noCandidate.sessions.at("s1").termBundleId = "com.googlecode.iterm2";
    EXPECT_FALSE(noCandidate.refresh(0));
}

TEST(TerminalTabTitleSchedule, backsOffAfterFailuresAndStopsWhenRefused) {
    Schedule s;
    double now = 0;
    std::vector<double> steps;
    for (int failure = 0; failure < 5; ++failure) {
        // Each pass asks exactly at the retry time of the one before. The second failure, at 5
        // seconds, sets a back-off of 10, so 14 is refused and 15 allowed.
        ASSERT_TRUE(s.refresh(now));
        s.schedule.complete(TerminalTabTitleReadResult::scriptFailed(0), at(now));
        steps.push_back(s.schedule.terminalTabTitleBackoff);
        EXPECT_EQ(s.schedule.terminalTabTitleRetryAt, at(now + s.schedule.terminalTabTitleBackoff));
        EXPECT_FALSE(s.refresh(now + s.schedule.terminalTabTitleBackoff - 1));
        now += s.schedule.terminalTabTitleBackoff;
    }
    // The back-off doubles from 5 and stops at 30, where the next doubling would give 40.
    EXPECT_EQ(steps, (std::vector<double>{5, 10, 20, 30, 30}));
    ASSERT_TRUE(s.refresh(now));
    s.schedule.complete(TerminalTabTitleReadResult::read({}), at(now));
    // One good read clears the back-off and the retry time, so a later failure starts from 5
    // again.
    EXPECT_EQ(s.schedule.terminalTabTitleBackoff, 0);
    EXPECT_FALSE(s.schedule.terminalTabTitleRetryAt);

    ASSERT_TRUE(s.refresh(now + 31));
    s.schedule.complete(TerminalTabTitleReadResult::automationRefused(), at(now + 31));
    // A refusal has no retry time: even 1000 seconds later no read begins.
    EXPECT_FALSE(s.refresh(now + 1000));
}

TEST(TerminalTabTitleSchedule, aTerminalThatQuitEmptiesTheRoster) {
    Schedule s;
    ASSERT_TRUE(s.refresh(0));
    s.schedule.complete(TerminalTabTitleReadResult::read({{"/dev/ttys004", "build"}}), at(0));
    ASSERT_TRUE(s.refresh(40));
    s.schedule.complete(TerminalTabTitleReadResult::terminalNotRunning(), at(40));
    EXPECT_EQ(s.schedule.terminalTabTitleRoster.title("/dev/ttys004"), std::nullopt);
    // Finding Terminal closed counts as a load, so the empty roster is dated 40 and not left at 0.
    EXPECT_EQ(s.schedule.terminalTabTitleRoster.loadedAt, at(40));
}

TEST(TerminalTabTitleSchedule, onlyLocalPlainTerminalTabsAreCandidates) {
    // Each case changes one field of a card that otherwise qualifies, so a false answer can be
    // traced to that field alone: another terminal, a remote host, another source, a tombstone, a
    // tmux environment or an empty tty.
    std::vector<std::pair<std::function<void(SessionSnapshot&)>, bool>> cases{
        {[](SessionSnapshot&) {}, true},
        {[](SessionSnapshot& c) { c.termBundleId = "com.googlecode.iterm2"; }, false},
        {[](SessionSnapshot& c) { c.remoteHostId = "box"; }, false},
        {[](SessionSnapshot& c) { c.source = "cowork"; }, false},
        {[](SessionSnapshot& c) { c.isTombstone = true; }, false},
        {[](SessionSnapshot& c) { c.capturedEnvironment = {{"TMUX", "/tmp/t,1,0"}}; }, false},
        {[](SessionSnapshot& c) { c.ttyPath = ""; }, false},
    };
    int index = 0;
    for (const auto& [arrange, candidate] : cases) {
        SessionSnapshot card = terminalCard("/dev/ttys004");
        arrange(card);
        EXPECT_EQ(TerminalTabTitleSchedule::isTerminalTabTitleCandidate(card), candidate) << index++;
    }
}
