/*
 * Checks the user's choice of accounts whose usage is displayed: an ordered list of ticked ids, a
 * separate main id, and a flag that tells whether a choice was ever made. Until that flag is set,
 * a first pick ticks one recent account by how heavily it is used. Later calls tick, forget,
 * rename and follow ids, and the lookups match ids against the candidates at hand. The stored JSON
 * form is tidied when it is read.
 */
#include "TorvelCore/AccountUsage/Accounts/UsageSelection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace torvel {
namespace {

using namespace std::chrono_literals;

const TimePoint now = TimePoint{} + 1'800'000'000s;

// One table row for a candidate. Cases fill it by position, so the order of the fields matters,
// and the defaults describe a fresh, unused Claude account.
struct Reading {
    std::string id;
    std::string key;
    MeterProvider provider = MeterProvider::claude;
    // Empty means the meter was never fetched, and a negative age puts the fetch after now.
    std::optional<std::chrono::seconds> age = 60s;
    std::int64_t fiveHour = 0;
    std::int64_t week = 0;
    // Applies to both windows. Zero or less means they have already reset.
    std::chrono::seconds resetIn = 3600s;
};

// The id and the account key are set separately, which lets the tie cases show that the key
// decides and not the id.
UsageCandidate candidate(const Reading& reading) {
    AccountMeter meter;
    meter.accountKey = reading.key;
    meter.provider = reading.provider;
    if (reading.age) meter.fetchedAt = now - *reading.age;
    meter.windows = RateWindows{RateWindow{reading.fiveHour, now + reading.resetIn, 300},
                                RateWindow{reading.week, now + reading.resetIn, 10080}};
    return {reading.id, meter};
}

TEST(UsageSelection, theFirstPickTicksTheRecentAccountClosestToALimit) {
    struct Case {
        const char* name;
        std::vector<Reading> readings;
        std::vector<std::string> ticked;  // empty: nothing picked, still not initialised
    };
    // Readings older than 1800 s are left out first. Among the rest the highest pressure wins,
    // then the smaller key, then Claude before Codex, then the earlier place in the list. Use is
    // limited to 0 to 100: without that, 130 would beat 100 and A would win, but as a tie key b
    // comes before z. In the same way -5 becomes 0 and ties with 0, so key a wins.
    const std::vector<Case> cases = {
        {"no candidates", {}, {}},
        {"every reading older than 30 minutes", {{"A", "a", MeterProvider::claude, 1801s, 10, 40}}, {}},
        {"a reading without a fetch time is never recent", {{"A", "a", MeterProvider::claude, std::nullopt, 10, 40}}, {}},
        {"exactly 30 minutes old is recent", {{"A", "a", MeterProvider::claude, 1800s, 10, 40}}, {"A"}},
        {"a fetch time after now is recent", {{"A", "a", MeterProvider::claude, -60s, 10, 40}}, {"A"}},
        {"the heavier weekly use wins",
         {{"A", "a", MeterProvider::claude, 60s, 0, 40}, {"B", "b", MeterProvider::claude, 60s, 0, 75}}, {"B"}},
        {"a stale heavy account loses to a recent light one",
         {{"A", "a", MeterProvider::claude, 60s, 0, 10}, {"B", "b", MeterProvider::claude, 3600s, 0, 99}}, {"A"}},
        {"equal pressure: the smaller account key",
         {{"A", "m", MeterProvider::claude, 60s, 0, 50}, {"B", "c", MeterProvider::claude, 60s, 0, 50}}, {"B"}},
        {"equal keys: Claude before Codex",
         {{"X", "k", MeterProvider::codex, 60s, 0, 50}, {"C", "k", MeterProvider::claude, 60s, 0, 50}}, {"C"}},
        {"equal in every way: the earlier candidate stays",
         {{"A", "k", MeterProvider::claude, 60s, 0, 50}, {"B", "k", MeterProvider::claude, 60s, 0, 50}}, {"A"}},
        {"a reset window adds nothing",
         {{"A", "a", MeterProvider::claude, 60s, 0, 95, -1s}, {"B", "b", MeterProvider::claude, 60s, 0, 5}}, {"B"}},
        {"a window reset exactly now adds nothing",
         {{"A", "a", MeterProvider::claude, 60s, 0, 95, 0s}, {"B", "b", MeterProvider::claude, 60s, 0, 5}}, {"B"}},
        {"130 % counts as 100 %, so the smaller key wins the tie",
         {{"A", "z", MeterProvider::claude, 60s, 130, 0}, {"B", "b", MeterProvider::claude, 60s, 0, 100}}, {"B"}},
        {"-5 % counts as 0 %",
         {{"A", "a", MeterProvider::claude, 60s, -5, -5}, {"B", "b", MeterProvider::claude, 60s, 0, 0}}, {"A"}},
        {"the five-hour window counts too",
         {{"A", "a", MeterProvider::claude, 60s, 0, 40}, {"B", "b", MeterProvider::claude, 60s, 80, 0}}, {"B"}},
    };
    for (const Case& c : cases) {
        std::vector<UsageCandidate> candidates;
        for (const Reading& reading : c.readings) candidates.push_back(candidate(reading));
        UsageSelection selection;
        selection.initializeIfNeeded(candidates, now);
        EXPECT_EQ(selection.orderedIDs, c.ticked) << c.name;
        // The flag is set only when something was picked. With no recent reading it stays false,
        // so a later call can still make the first pick.
        EXPECT_EQ(selection.initialized, !c.ticked.empty()) << c.name;
        EXPECT_FALSE(selection.mainID) << c.name;
    }
}

TEST(UsageSelection, theFirstPickRunsOnceAndKeepsWhatIsThere) {
    const std::vector<UsageCandidate> candidates = {candidate({"A", "a", MeterProvider::claude, 60s, 0, 90})};

    // The candidate at 90 % would be picked at once if the flag were not already set.
    UsageSelection chosen = UsageSelection::make(true, {}, std::nullopt);
    chosen.initializeIfNeeded(candidates, now);
    EXPECT_TRUE(chosen.orderedIDs.empty()) << "an initialised empty list means the user unticked everything";

    // Filled field by field so that the flag stays false while ids are already present. The pick
    // then runs, finds A ticked and only sets the flag.
    UsageSelection seeded;
    seeded.orderedIDs = {"A"};
    seeded.mainID = "M";
    seeded.initializeIfNeeded(candidates, now);
    EXPECT_EQ(seeded.orderedIDs, std::vector<std::string>{"A"}) << "no repeat of an id already ticked";
    EXPECT_TRUE(seeded.initialized);
    EXPECT_EQ(seeded.mainID, "M");

    UsageSelection meterWithoutWindows;
    UsageCandidate bare = candidate({"B", "b"});
    // Removes the windows but keeps the fetch time, so the account still counts as recent.
    bare.meter.windows.reset();
    meterWithoutWindows.initializeIfNeeded({bare}, now);
    EXPECT_EQ(meterWithoutWindows.orderedIDs, std::vector<std::string>{"B"}) << "no windows is pressure 0, still a pick";
}

TEST(UsageSelection, mainVisibleAndRetainedReadTheTicksInTheirOwnOrder) {
    // A appears twice with different keys, so the keys seen below tell which of the two was used.
    const std::vector<UsageCandidate> candidates = {candidate({"C", "c"}), candidate({"A", "a"}), candidate({"B", "b"}),
                                                    candidate({"A", "a-later"})};
    // X has no candidate. It is skipped when accounts are looked up but keeps its place in the
    // list.
    UsageSelection selection = UsageSelection::make(true, {"B", "X", "A"}, std::nullopt);
    EXPECT_EQ(selection.main(candidates)->id, "B") << "without a main id, the first ticked id with a candidate";
    std::vector<std::string> shown;
    for (const UsageCandidate& c : selection.visible(candidates, now)) shown.push_back(c.meter.accountKey);
    EXPECT_EQ(shown, (std::vector<std::string>{"b", "a"})) << "ticked order, the earliest candidate of an id";
    // Counts the ticked ids that have no candidate: only X here, and all three when there are no
    // candidates.
    EXPECT_EQ(selection.retainedCount(candidates), 1u);
    EXPECT_EQ(selection.retainedCount({}), 3u);

    selection.setMain("C");
    EXPECT_EQ(selection.main(candidates)->id, "C") << "the main account need not be ticked";
    EXPECT_EQ(selection.visible(candidates, now).size(), 2u) << "and is not shown for it";
    // A main id that is set but has no candidate gives no main account, even though B is ticked
    // and available. Only an unset main id falls back to the ticks.
    selection.setMain("X");
    EXPECT_FALSE(selection.main(candidates)) << "no fallback to the ticks";
    selection.setMain(std::nullopt);
    EXPECT_EQ(selection.main(candidates)->id, "B");
    EXPECT_FALSE(UsageSelection::make(true, {"X"}, std::nullopt).main(candidates));
}

TEST(UsageSelection, tickingForgettingClearingRekeyingAndFollowing) {
    using IDs = std::vector<std::string>;
    UsageSelection selection;
    selection.set("A", false);
    // Nothing was ticked, so the list is still empty, but the flag now keeps the first pick from
    // overriding the user's choice.
    EXPECT_TRUE(selection.initialized) << "even an untick initialises";
    selection.set("A", true);
    selection.set("B", true);
    selection.set("A", true);
    EXPECT_EQ(selection.orderedIDs, (IDs{"A", "B"})) << "ticking again neither repeats nor moves";
    selection.setMain("A");
    selection.set("A", false);
    EXPECT_EQ(selection.orderedIDs, (IDs{"B"}));
    EXPECT_EQ(selection.mainID, "A") << "unticking leaves the main account";

    // Forgetting clears both the ticks and the main id, and returns true if either changed.
    EXPECT_TRUE(selection.forget({"A"})) << "an unticked main account is forgotten";
    EXPECT_FALSE(selection.mainID);
    EXPECT_FALSE(selection.forget({"Q", "R"}));
    EXPECT_TRUE(selection.forget({"B"}));
    EXPECT_TRUE(selection.orderedIDs.empty());

    selection = UsageSelection::make(true, {"A", "B", "D"}, "M");
    selection.clear();
    EXPECT_TRUE(selection.orderedIDs.empty());
    EXPECT_EQ(selection.mainID, "M") << "clearing keeps the main account";

    selection = UsageSelection::make(true, {"A", "D", "B"}, std::nullopt);
    // Renames ids from old to new and returns true only when something really changes. An id
    // mapped to itself is no change.
    EXPECT_FALSE(selection.replace({}));
    EXPECT_FALSE(selection.replace({{"Q", "R"}})) << "naming neither a tick nor the main id";
    EXPECT_FALSE(selection.replace({{"A", "A"}}));
    // A, D, B becomes C, D, C, and the second C is dropped because an id may be ticked only once.
    EXPECT_TRUE(selection.replace({{"A", "C"}, {"B", "C"}}));
    EXPECT_EQ(selection.orderedIDs, (IDs{"C", "D"})) << "both meet under C at A's place";
    EXPECT_TRUE(selection.replace({{"C", "D"}})) << "a tick that meets one already placed is dropped";
    EXPECT_EQ(selection.orderedIDs, (IDs{"D"}));
    selection.setMain("M");
    // The main id is renamed although it is not ticked, and the ticks are left as they were.
    EXPECT_TRUE(selection.replace({{"M", "N"}}));
    EXPECT_EQ(selection.mainID, "N");
    EXPECT_EQ(selection.orderedIDs, (IDs{"D"}));

    selection = UsageSelection::make(true, {"A", "B"}, "M");
    // Following adds the new id at the end and keeps the old one. It needs the old id to be ticked
    // and the new one not to be, and it never moves the main id.
    EXPECT_FALSE(selection.follow("X", "C")) << "from an unticked account";
    EXPECT_FALSE(selection.follow("A", "B")) << "to an account already ticked";
    EXPECT_TRUE(selection.follow("A", "C"));
    EXPECT_EQ(selection.orderedIDs, (IDs{"A", "B", "C"}));
    EXPECT_EQ(selection.mainID, "M");
}

TEST(UsageSelection, encodesAndDecodesItsStoredForm) {
    const std::string id(64, 'a');
    // An unset main id is left out of the text and not written as null. The keys come out in
    // alphabetical order.
    EXPECT_EQ(UsageSelection::make(true, {id}, std::nullopt).toJSON().dump(),
              R"({"initialized":true,"orderedIDs":[")" + id + R"("]})");
    EXPECT_EQ(UsageSelection::make(false, {}, "M").toJSON().dump(), R"({"initialized":false,"mainID":"M","orderedIDs":[]})");

    const auto decoded = [](const char* text) { return UsageSelection::fromJSON(JSON::parse(text)); };
    // Repeated ids are dropped, and a list that is not empty turns the flag on even when it was
    // stored as false.
    EXPECT_EQ(decoded(R"({"initialized":false,"orderedIDs":["A","B","A"]})"),
              UsageSelection::make(true, {"A", "B"}, std::nullopt))
        << "a stored list is normalised on load";
    // A null main id reads like a missing one, and unknown keys are ignored.
    EXPECT_EQ(decoded(R"({"initialized":true,"orderedIDs":[],"mainID":null,"other":1})"),
              UsageSelection::make(true, {}, std::nullopt));
    EXPECT_EQ(decoded(R"({"initialized":false,"orderedIDs":[],"mainID":"M"})")->mainID, "M");
    // Unlike the repeated ids above, these are not repaired: a missing flag or list, or a wrong
    // type in any known field, rejects the whole text.
    for (const char* broken : {R"({"orderedIDs":[]})", R"({"initialized":"yes","orderedIDs":[]})",
                               R"({"initialized":true})", R"({"initialized":true,"orderedIDs":"A"})",
                               R"({"initialized":true,"orderedIDs":[1]})", R"({"initialized":true,"orderedIDs":[],"mainID":7})",
                               R"([])"}) {
        EXPECT_FALSE(decoded(broken)) << broken;
    }
    // The main id is not among the ticks here, and the round trip must keep it that way.
    const UsageSelection original = UsageSelection::make(true, {"A", "C"}, "B");
    EXPECT_EQ(UsageSelection::fromJSON(original.toJSON()), original);
}

} // namespace
} // namespace torvel
