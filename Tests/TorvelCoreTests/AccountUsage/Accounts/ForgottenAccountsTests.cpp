/*
 * Follows accounts that the user has removed, from the moment they are forgotten until they expire
 * or come back. Forgetting dates an entry, pruning drops it after 15 days, and a return counts
 * only after the account has been seen in calls spanning a minute. A similar one-minute wait
 * guards the unticking of held accounts that have gone missing. All times are passed in, so the
 * tests move the clock by hand.
 */
#include "TorvelCore/AccountUsage/Accounts/ForgottenAccounts.h"

#include <gtest/gtest.h>

#include <chrono>

namespace torvel {
namespace {

using namespace std::chrono_literals;
using IDs = std::set<std::string>;

const TimePoint now = TimePoint{} + 1'782'993'600s;

TEST(ForgottenAccounts, forgettingAndPruning) {
    // The braces fill entries, watch, pendingUnticks and pendingReturns in that order. Three of
    // these are maps from id to time, so swapping them still compiles.
    ForgottenAccounts forgotten{{}, {"A", "B"}, {{"A", now}}, {}};
    // There are no entries yet, so the watched ids alone make this not empty.
    EXPECT_FALSE(forgotten.isEmpty());
    forgotten.forget("A", now - 10s);
    forgotten.forget("A", now);
    EXPECT_EQ(forgotten.entries.at("A"), now) << "the later date stands";
    EXPECT_EQ(forgotten.watch, IDs{"B"});
    EXPECT_TRUE(forgotten.pendingUnticks.empty()) << "a forgotten account is no longer pending an untick";

    // 15 days are 15 × 86'400 = 1'296'000 s: edge is exactly that old and stays, old is one second
    // past it. A date in the future is kept as well.
    ForgottenAccounts aging{{{"edge", now - 1'296'000s}, {"old", now - 1'296'001s}, {"future", now + 60s}}, {}, {},
                            {{"old", now}, {"edge", now}}};
    EXPECT_TRUE(aging.prune(now));
    EXPECT_EQ(aging.entries.size(), 2u);
    EXPECT_FALSE(aging.entries.contains("old")) << "past 15 days";
    // Dropping an entry must also drop its running return clock, while the clock of a surviving
    // entry goes on.
    EXPECT_EQ(aging.pendingReturns, (std::map<std::string, TimePoint>{{"edge", now}}));
    aging.pendingReturns.emplace("stray", now);
    EXPECT_FALSE(aging.prune(now)) << "nothing dropped";
    EXPECT_TRUE(aging.pendingReturns.contains("stray")) << "and nothing else touched";

    EXPECT_TRUE((ForgottenAccounts{{}, {}, {{"A", now}}, {{"B", now}}}.isEmpty())) << "pending maps do not count";
}

TEST(ForgottenAccounts, anAccountComesBackSignedInWithAReadingOrWithAWindowStartedSince) {
    const TimePoint forgottenAt = now - 10 * 24h;
    // The two offsets say when a window started, counted from the moment of forgetting. An empty
    // offset leaves that window out, and with both empty the meter has no windows at all.
    const auto meter = [](bool fetched, bool nowhere, std::optional<std::chrono::seconds> fiveStart,
                          std::optional<std::chrono::seconds> weekStart) {
        AccountMeter m;
        if (fetched) m.fetchedAt = now;
        m.signedInNowhere = nowhere;
        if (fiveStart || weekStart) m.windows = RateWindows{};
        // This must equal forgottenAt below, which the lambda does not capture. If they differ,
        // every offset in the table shifts.
        const TimePoint since = now - 10 * 24h;
        // A window stores its end, so the length is added to the wanted start: 18'000 s are five
        // hours and 604'800 s are seven days.
        if (fiveStart) m.windows->fiveHour = RateWindow{10, since + *fiveStart + 18'000s, 60};
        if (weekStart) m.windows->sevenDay = RateWindow{10, since + *weekStart + 604'800s, 60};
        return m;
    };
    // There are two ways back: a reading while signed in somewhere, or a window that began more
    // than 120 s after the forgetting. The second needs neither a sign-in nor a fetch time, as the
    // five-hour row at 121 s shows.
    const struct {
        const char* name;
        AccountMeter meter;
        bool back;
    } cases[] = {
        {"signed in somewhere with a reading", meter(true, false, {}, {}), true},
        {"signed in without a reading", meter(false, false, {}, {}), false},
        {"a reading, signed in nowhere, old windows", meter(true, true, -3600s, -3600s), false},
        {"a week started 100 s after", meter(true, true, {}, 100s), false},
        {"a week started 120 s after", meter(true, true, {}, 120s), false},
        {"a week started 121 s after", meter(true, true, {}, 121s), true},
        {"five hours started 121 s after", meter(false, true, 121s, {}), true},
        {"five hours started 120 s after", meter(false, true, 120s, {}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(ForgottenAccounts::cameBack(c.meter, forgottenAt), c.back) << c.name;
}

TEST(ForgottenAccounts, returnsAreConfirmedAfterAMinuteSeenInEveryCall) {
    ForgottenAccounts forgotten{{{"A", now - 1h}, {"B", now - 1h}}, {}, {}, {}};
    // The first sighting only starts the clock for A, and a confirmation needs a later call at
    // least 60 s on.
    EXPECT_TRUE(forgotten.confirmReturns({"A", "X"}, now).empty());
    EXPECT_EQ(forgotten.pendingReturns, (std::map<std::string, TimePoint>{{"A", now}})) << "ids not forgotten are ignored";
    EXPECT_TRUE(forgotten.confirmReturns({"A"}, now + 59s).empty());
    EXPECT_EQ(forgotten.confirmReturns({"A"}, now + 60s), IDs{"A"});
    EXPECT_FALSE(forgotten.entries.contains("A"));
    EXPECT_TRUE(forgotten.pendingReturns.empty());

    // B's clock starts at now, is cleared by the call without B, and starts again at now + 60s. It
    // is therefore confirmed at now + 120s and not before.
    forgotten.confirmReturns({"B"}, now);
    forgotten.confirmReturns({}, now + 30s);
    EXPECT_TRUE(forgotten.confirmReturns({"B"}, now + 60s).empty()) << "a call without B reset its clock";
    EXPECT_EQ(forgotten.confirmReturns({"B"}, now + 120s), IDs{"B"});

    ForgottenAccounts removal{{{"A", now}, {"B", now}}, {"W"}, {{"W", now}}, {{"A", now}}};
    // One known id among the given ones is enough for true. Only the entry and its return clock
    // go, and the watch and the untick clocks are left alone.
    EXPECT_TRUE(removal.remove({"A", "Z"}));
    EXPECT_FALSE(removal.remove({"Z"}));
    EXPECT_TRUE(removal.pendingReturns.empty());
    EXPECT_EQ(removal.watch, IDs{"W"});
    EXPECT_EQ(removal.pendingUnticks.size(), 1u);
}

TEST(ForgottenAccounts, heldAccountsAreWatchedAndUntickedOnceGoneForAMinute) {
    ForgottenAccounts forgotten{{}, {"W", "P"}, {}, {}};
    // The arguments are the held, produced and expired ids and the time. X is held but neither
    // watched nor expired, so no clock starts for it.
    EXPECT_TRUE(forgotten.confirmUnticks({"W", "P", "E", "X"}, {"P"}, {"E"}, now).empty());
    EXPECT_EQ(forgotten.pendingUnticks, (std::map<std::string, TimePoint>{{"E", now}, {"W", now}}))
        << "watched and not produced, or expired; produced P is no candidate, unheld ids never";
    // E is produced this time but still expired, so it remains a candidate and its clock runs on
    // from now.
    EXPECT_TRUE(forgotten.confirmUnticks({"W", "P", "E"}, {"P", "E"}, {"E"}, now + 30s).empty());
    EXPECT_EQ(forgotten.confirmUnticks({"W", "E"}, {}, {"E"}, now + 60s), (IDs{"E", "W"}));
    EXPECT_TRUE(forgotten.pendingUnticks.empty());
    EXPECT_EQ(forgotten.watch, (IDs{"W", "P"})) << "confirming does not change the watch";
    EXPECT_TRUE(forgotten.confirmUnticks({"Q"}, {}, {"Q"}, now).empty());
    // Q has waited 90 s, longer than the minute, yet it is not confirmed because the untick
    // applies only to held ids.
    EXPECT_TRUE(forgotten.confirmUnticks({}, {}, {"Q"}, now + 90s).empty()) << "no longer held";

    ForgottenAccounts watching{{}, {"gone", "back", "former"}, {{"pending", now}}, {}};
    // The arguments are the former, present and held ids. Here gone stays because it is absent,
    // back drops because it is present, and pending enters through its untick clock although it
    // was not watched before.
    EXPECT_TRUE(watching.rewatch({"former", "new-former", "unheld"}, {"back", "former", "pending"},
                                 {"gone", "back", "former", "new-former", "pending"}));
    EXPECT_EQ(watching.watch, (IDs{"former", "gone", "new-former", "pending"}))
        << "a present id drops unless former or pending; an unheld one never enters";
    EXPECT_FALSE(watching.rewatch({"former", "new-former"}, {"back", "former", "pending"},
                                  {"gone", "back", "former", "new-former", "pending"}));
    EXPECT_TRUE(watching.rewatch({}, {}, {}));
    EXPECT_TRUE(watching.watch.empty());
}

} // namespace
} // namespace torvel
