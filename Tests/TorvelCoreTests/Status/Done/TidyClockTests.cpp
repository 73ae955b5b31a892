/*
 * Checks how long a card counts as quiet. The start is the newest of several signs of life, or
 * nothing while the card is working or waiting on the user. Whole hours are then measured from
 * that start, and a transcript scan can push a stored time forward but not back. Times are built
 * as hours after one fixed point, so a case reads as plain numbers.
 */
#include "TorvelCore/Status/Done/TidyClock.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

const TimePoint t0 = timePointFromSecondsSince1970(1'700'000'000);

TimePoint at(double hours) {
    return addingSeconds(t0, hours * 3'600);
}

SessionSnapshot card(AgentActivity status) {
    // The snapshot's clock and lastActivity both sit at t0, so a resting card with no later sign
    // is quiet since t0.
    SessionSnapshot s(t0, TorvelClock([] { return t0; }));
    s.status = status;
    s.lastActivity = t0;
    return s;
}

} // namespace

TEST(TidyClock, quietSinceTakesTheNewestSignOfLifeOfARestingCard) {
    const struct {
        const char* name;
        AgentActivity status;
        std::optional<TimePoint> stir;
        std::optional<TimePoint> interaction;
        std::optional<TimePoint> stall;
        std::optional<TimePoint> since;
    } cases[] = {
        {"nothing newer than its activity", AgentActivity::idle, std::nullopt, std::nullopt, std::nullopt, t0},
        {"a stir", AgentActivity::finishedFlare, at(1), std::nullopt, std::nullopt, at(1)},
        {"the later of stir and interaction", AgentActivity::idle, at(1), at(2), std::nullopt, at(2)},
        {"a newer limit stall", AgentActivity::idle, at(1), at(2), at(3), at(3)},
        {"an older limit stall", AgentActivity::idle, std::nullopt, at(2), at(1), at(2)},
        {"needs the user", AgentActivity::needsInput, at(1), std::nullopt, std::nullopt, std::nullopt},
        {"working", AgentActivity::working, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"working in the background", AgentActivity::workingBackground, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SessionSnapshot s = card(c.status);
        s.lastStirAt = c.stir;
        s.lastRealInteractionAt = c.interaction;
        // A stall counts by its own time: at(3) beats an interaction at(2), while at(1) loses to
        // it.
        if (c.stall) s.limitStall = LimitStall::make("rate_limit", "Limit reached", std::nullopt, *c.stall, LimitStall::Source::transcript);
        EXPECT_EQ(TidyClock::quietSince(s), c.since) << c.name;
    }
}

// The limit is inclusive: exactly one hour is quiet, one second less is not. Zero or negative
// hours give false even after 72.
TEST(TidyClock, isQuietCountsWholeHoursFromTheQuietStart) {
    const SessionSnapshot idle = card(AgentActivity::idle);
    EXPECT_FALSE(TidyClock::isQuiet(idle, 0, at(72)));
    EXPECT_FALSE(TidyClock::isQuiet(idle, -1, at(72)));
    EXPECT_TRUE(TidyClock::isQuiet(idle, 1, at(1)));
    EXPECT_FALSE(TidyClock::isQuiet(idle, 1, addingSeconds(at(1), -1)));
    EXPECT_FALSE(TidyClock::isQuiet(card(AgentActivity::needsInput), 1, at(500)));
}

TEST(TidyClock, advancedNeverMovesTheClockBack) {
    using namespace TranscriptInteraction;
    EXPECT_EQ(TidyClock::advanced(at(2), Found{at(1)}), at(2));
    EXPECT_EQ(TidyClock::advanced(at(2), Found{at(3)}), at(3));
    // OlderThan carries a bound, yet it moves the clock like a found time, here from 2 to 4.
    EXPECT_EQ(TidyClock::advanced(at(2), OlderThan{at(4)}), at(4));
    EXPECT_EQ(TidyClock::advanced(std::nullopt, OlderThan{at(1)}), at(1));
    EXPECT_EQ(TidyClock::advanced(at(2), Unknown{}), at(2));
    EXPECT_EQ(TidyClock::advanced(std::nullopt, Unknown{}), std::nullopt);
}
