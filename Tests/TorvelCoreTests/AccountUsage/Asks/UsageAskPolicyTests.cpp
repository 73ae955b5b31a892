#include "TorvelCore/AccountUsage/Asks/UsageAskPolicy.h"

#include <gtest/gtest.h>

#include <chrono>

namespace torvel {
namespace {

using namespace std::chrono_literals;
using namespace UsageAskPolicy;

const TimePoint now = TimePoint{} + 1'782'993'600s;

Candidate candidate(Kind kind, std::optional<std::chrono::seconds> readingAge,
                    std::optional<std::chrono::seconds> weekResetsIn = std::nullopt) {
    Candidate c{kind, "/home/u/.claude", "acc", std::nullopt, std::nullopt};
    if (readingAge) c.newestReadingAt = now - *readingAge;
    if (weekResetsIn) c.ownCheckWeekResetsAt = now + *weekResetsIn;
    return c;
}

History askedAgo(std::chrono::seconds ago, std::int64_t failures = 0, bool longBackoff = false) {
    return {now - ago, failures, longBackoff};
}

TEST(UsageAskPolicy, anAskIsDueUnlessARecentReadingOrTheSpacingHoldsItBack) {
    const struct {
        const char* name;
        Candidate candidate;
        std::optional<History> history;
        bool due;
    } cases[] = {
        {"Codex, reading 899 s old", candidate(Kind::codex, 899s), {}, false},
        {"Codex, reading 900 s old", candidate(Kind::codex, 900s), {}, true},
        {"Codex, reading from the future", candidate(Kind::codex, -10s), {}, true},
        {"Codex, never read", candidate(Kind::codex, {}), {}, true},
        {"Claude, reading 10 s old without an own check", candidate(Kind::claude, 10s), {}, true},
        {"Claude, own check of a week already reset", candidate(Kind::claude, 10s, -60s), {}, true},
        {"Claude, own check of the week resetting now", candidate(Kind::claude, 10s, 0s), {}, true},
        {"Claude, own check of the running week", candidate(Kind::claude, 10s, 3600s), {}, false},
        {"asked 899 s ago", candidate(Kind::codex, {}), askedAgo(899s), false},
        {"asked 900 s ago", candidate(Kind::codex, {}), askedAgo(900s), true},
        {"asked in the future", candidate(Kind::codex, {}), askedAgo(-60s), true},
        {"two failures, asked 1799 s ago", candidate(Kind::claude, {}), askedAgo(1799s, 2), false},
        {"two failures, asked 1800 s ago", candidate(Kind::claude, {}), askedAgo(1800s, 2), true},
        {"a history never asked", candidate(Kind::claude, {}), History{}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(isDue(c.candidate, c.history, now), c.due) << c.name;
}

TEST(UsageAskPolicy, verdictsClimbTheBackoffLadderAndAFreshOneResetsIt) {
    HistoryBook book;
    const std::string dir = "/home/u/.codex";
    std::vector<double> waits;
    for (int index = 0; index < 4; ++index) {
        book = recording(Verdict::retry, dir, now + std::chrono::seconds(index), book);
        waits.push_back(spacing(book.at(dir)));
    }
    EXPECT_EQ(waits, (std::vector<double>{900, 1800, 3600, 3600}));
    EXPECT_EQ(book.at(dir), (History{now + 3s, 4, false}));

    book = recording(Verdict::retryMuchLater, dir, now + 10s, book);
    EXPECT_EQ(book.at(dir), (History{now + 10s, 5, true}));
    EXPECT_EQ(spacing(book.at(dir)), 3600);
    EXPECT_EQ(spacing(History{now, 0, true}), 3600) << "much later whatever the count";

    book = recording(Verdict::fresh, dir, now + 20s, book);
    EXPECT_EQ(book.at(dir), (History{now + 20s, 0, false}));
    EXPECT_EQ(spacing(book.at(dir)), 900);
    EXPECT_EQ(spacing(History{now, -3, false}), 900);

    const HistoryBook before = book;
    EXPECT_EQ(recording(Verdict::cancelled, dir, now + 30s, book), before) << "an asked folder keeps its entry";
    EXPECT_FALSE(recording(Verdict::cancelled, "/never", now, book).contains("/never"));
}

TEST(UsageAskPolicy, theNewestReadingIsTheAccountsOwnMeterElseTheFoldersLatest) {
    const auto meter = [](std::string key, MeterProvider provider, std::optional<std::chrono::seconds> age,
                          std::vector<std::string> dirs) {
        AccountMeter m;
        m.accountKey = std::move(key);
        m.provider = provider;
        if (age) m.fetchedAt = now - *age;
        m.environmentDirs = std::move(dirs);
        return m;
    };
    const std::vector<AccountMeter> meters = {
        meter("other", MeterProvider::claude, 50s, {"/d"}),
        meter("acc", MeterProvider::codex, 5s, {"/d"}),
        meter("later", MeterProvider::claude, 20s, {"/e", "/d"}),
        meter("acc", MeterProvider::claude, {}, {"/d"}),
        meter("acc", MeterProvider::claude, 1s, {"/d"}),
    };
    EXPECT_EQ(newestReading("acc", "/d", MeterProvider::claude, meters), std::nullopt)
        << "the account's first meter decides, even without a fetch time";
    EXPECT_EQ(newestReading("acc", "/d", MeterProvider::codex, meters), now - 5s);
    EXPECT_EQ(newestReading("none", "/d", MeterProvider::claude, meters), now - 1s) << "the latest of the folder's meters";
    EXPECT_EQ(newestReading("none", "/e", MeterProvider::claude, meters), now - 20s);
    EXPECT_EQ(newestReading("none", "/x", MeterProvider::claude, meters), std::nullopt);
    EXPECT_EQ((Candidate{Kind::claude, "/d", std::nullopt, {}, {}}).accountKey(), "/d");
    EXPECT_EQ((Candidate{Kind::claude, "/d", "acc", {}, {}}).accountKey(), "acc");
}

} // namespace
} // namespace torvel
