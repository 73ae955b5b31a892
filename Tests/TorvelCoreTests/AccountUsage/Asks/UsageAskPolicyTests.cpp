/*
 * Checks the rules that choose which folder to ask for usage next. Folder signals and account
 * meters become candidates with their newest reading and, for Claude, the week an own check
 * covered; the history adds a spacing that grows with failures; from these one due candidate is
 * picked, or none. After an ask its verdict is recorded under the folder and so sets the spacing
 * for the next choice.
 */
#include "TorvelCore/AccountUsage/Asks/UsageAskPolicy.h"

#include <gtest/gtest.h>

#include <chrono>

namespace torvel {
namespace {

using namespace std::chrono_literals;
using namespace UsageAskPolicy;

const TimePoint now = TimePoint{} + 1'782'993'600s;

// Ages count back from now while the week's reset counts forward, so a negative age is a reading
// from the future and a negative reset a week already over. No age means never read.
Candidate candidate(Kind kind, std::optional<std::chrono::seconds> readingAge,
                    std::optional<std::chrono::seconds> weekResetsIn = std::nullopt) {
    Candidate c{kind, "/home/u/.claude", "acc", std::nullopt, std::nullopt};
    if (readingAge) c.newestReadingAt = now - *readingAge;
    if (weekResetsIn) c.ownCheckWeekResetsAt = now + *weekResetsIn;
    return c;
}

// A negative value puts the last ask in the future, as after a clock was set back.
History askedAgo(std::chrono::seconds ago, std::int64_t failures = 0, bool longBackoff = false) {
    return {now - ago, failures, longBackoff};
}

TEST(UsageAskPolicy, anAskIsDueUnlessARecentReadingOrTheSpacingHoldsItBack) {
    const struct {
        const char* name;
        Candidate candidate;
        std::optional<History> history;
        // At 899 s an ask is held, at 900 s it is due, and two failures move that limit to 1800 s.
        // A reading or ask from the future holds nothing back. A Claude reading 10 s old holds
        // only along with an own check whose week ends after now; a reset exactly at now counts as
        // over.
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
        // The updated book is returned, so it must be assigned back for the failures to add up.
        book = recording(Verdict::retry, dir, now + std::chrono::seconds(index), book);
        waits.push_back(spacing(book.at(dir)));
    }
    // The wait doubles from 900 s and stops at 3600: 1 failure gives 900, 2 give 1800, 3 and 4
    // give 3600.
    EXPECT_EQ(waits, (std::vector<double>{900, 1800, 3600, 3600}));
    EXPECT_EQ(book.at(dir), (History{now + 3s, 4, false}));

    book = recording(Verdict::retryMuchLater, dir, now + 10s, book);
    EXPECT_EQ(book.at(dir), (History{now + 10s, 5, true}));
    EXPECT_EQ(spacing(book.at(dir)), 3600);
    EXPECT_EQ(spacing(History{now, 0, true}), 3600) << "much later whatever the count";

    book = recording(Verdict::fresh, dir, now + 20s, book);
    // A fresh verdict clears both the count and the long backoff but still records the ask time,
    // so the next ask waits 900 s.
    EXPECT_EQ(book.at(dir), (History{now + 20s, 0, false}));
    EXPECT_EQ(spacing(book.at(dir)), 900);
    EXPECT_EQ(spacing(History{now, -3, false}), 900);

    const HistoryBook before = book;
    EXPECT_EQ(recording(Verdict::cancelled, dir, now + 30s, book), before) << "an asked folder keeps its entry";
    // A cancelled ask of an unknown folder must not create an entry, which would pass for a
    // finished ask.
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
    // Order matters: of the two Claude meters for acc, the one without a fetch time stands before
    // the one read 1 s ago. The Codex meter under the same key shows that the provider must match
    // too.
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
    // For an unknown account the folder's Claude meters are compared by age: 50, 20, none and 1 s,
    // so 1 s wins.
    EXPECT_EQ(newestReading("none", "/d", MeterProvider::claude, meters), now - 1s) << "the latest of the folder's meters";
    EXPECT_EQ(newestReading("none", "/e", MeterProvider::claude, meters), now - 20s);
    EXPECT_EQ(newestReading("none", "/x", MeterProvider::claude, meters), std::nullopt);
    // Without an account the folder itself serves as the key, so such folders stay apart from each
    // other.
    EXPECT_EQ((Candidate{Kind::claude, "/d", std::nullopt, {}, {}}).accountKey(), "/d");
    EXPECT_EQ((Candidate{Kind::claude, "/d", "acc", {}, {}}).accountKey(), "acc");
}

using AccountUsageReader::DirSignals;
using AccountUsageReader::ReadState;
using AccountUsageReader::UsageReading;

// An empty account still leaves an identity in place, unlike a folder whose identity is reset, so
// both kinds of missing account can be built.
DirSignals claudeFolder(std::string dir, std::string account, ReadState state = ReadState::present) {
    DirSignals signals;
    signals.dir = std::move(dir);
    signals.identity = AccountIdentity{"dev@corp.com", std::move(account), std::nullopt, std::nullopt};
    signals.identityState = state;
    return signals;
}

UsageReading ownCheck(std::string account, TimePoint weekResetsAt) {
    UsageReading reading;
    reading.source = LimitsSource::claudeUsageCache;
    reading.accountHint = std::move(account);
    reading.windows.sevenDay = RateWindow{10, weekResetsAt, 10080};
    return reading;
}

AccountMeter claudeMeter(std::string account, TimePoint weekResetsAt, std::optional<std::chrono::seconds> age) {
    AccountMeter meter;
    meter.accountKey = std::move(account);
    meter.windows = RateWindows{std::nullopt, RateWindow{10, weekResetsAt, 10080}};
    if (age) meter.fetchedAt = now - *age;
    return meter;
}

const auto anyFolder = [](const std::string&) { return true; };

TEST(UsageAskPolicy, claudeCandidatesNeedASignedInFolderWithChecksOnThatMayBeAsked) {
    DirSignals noUuid = claudeFolder("/home/u/.claude-e", "");
    DirSignals noIdentity = claudeFolder("/home/u/.claude-n", "acc");
    noIdentity.identity.reset();
    DirSignals checksOff = claudeFolder("/home/u/.claude-o", "acc");
    checksOff.usageChecksOff = true;
    DirSignals codex;
    codex.dir = "/home/u/.codex";
    codex.provider = MeterProvider::codex;
    codex.codexAccount = "codex-account:c1";
    const std::vector<DirSignals> signals = {
        claudeFolder("/home/u/.claude", "acc"), noUuid, noIdentity, checksOff,
        claudeFolder("/home/u/.claude-x", "acc", ReadState::absent),
        claudeFolder("/home/u/.claude-l", "acc", ReadState::loggedOut), claudeFolder("/home/u/.claude-r", "acc"),
        claudeFolder("/home/u/.claude-b", "bob"), codex,
    };
    const auto refuseR = [](const std::string& dir) { return dir != "/home/u/.claude-r"; };
    std::vector<std::string> dirs;
    for (const Candidate& c : claudeCandidates(signals, {}, refuseR)) dirs.push_back(c.dir);
    // Each Claude folder left out fails one condition only, so a dropped condition would add its
    // path here.
    EXPECT_EQ(dirs, (std::vector<std::string>{"/home/u/.claude", "/home/u/.claude-b"}));

    DirSignals noAccount = codex;
    noAccount.codexAccount.reset();
    DirSignals refused = codex;
    refused.dir = "/home/u/.codex2";
    // Of the four folders the second has no account, the third is refused and the fourth is a
    // Claude folder, which leaves the first.
    const std::vector<Candidate> codexOnes = codexCandidates(
        {codex, noAccount, refused, signals[0]}, {}, [](const std::string& dir) { return dir != "/home/u/.codex2"; });
    ASSERT_EQ(codexOnes.size(), 1u);
    EXPECT_EQ(codexOnes[0], (Candidate{Kind::codex, "/home/u/.codex", "codex-account:c1", std::nullopt, std::nullopt}));
}

TEST(UsageAskPolicy, aClaudeCandidateCarriesTheOwnCheckOfItsAccountsCurrentWeek) {
    // The fixed now falls on a full minute, and so does this reset; an offset of 20 s stays within
    // its minute and 120 s does not.
    const TimePoint week = now + 3 * 86400s;
    DirSignals home = claudeFolder("/home/u/.claude", "acc");
    DirSignals other = claudeFolder("/home/u/.claude-b", "acc");
    // An own check made in another folder counts; one of the same minute but later wins; a check of
    // another minute, of another account, or from a logged-out folder does not count.
    other.readings = {ownCheck("acc", week + 20s), ownCheck("acc", week + 120s), ownCheck("bob", week)};
    DirSignals loggedOut = claudeFolder("/home/u/.claude-l", "acc", ReadState::loggedOut);
    loggedOut.readings = {ownCheck("acc", week + 25s)};
    // The logged-out check at 25 s and this one at 29 s are later than the one at 20 s and in the
    // same minute, so either would win if the folder's state or the reading's source were ignored.
    UsageReading herdr = ownCheck("acc", week + 29s);
    herdr.source = LimitsSource::herdr;
    other.readings.push_back(herdr);
    const std::vector<AccountMeter> meters = {claudeMeter("acc", week, 30s)};
    const std::vector<Candidate> candidates = claudeCandidates({home, other, loggedOut}, meters, anyFolder);
    ASSERT_EQ(candidates.size(), 2u);
    // The reading time comes from the account's meter, the week's reset from the other folder's
    // check, with its 20 s kept and not replaced by the meter's time.
    EXPECT_EQ(candidates[0], (Candidate{Kind::claude, "/home/u/.claude", "acc", now - 30s, week + 20s}));
    EXPECT_FALSE(isDue(candidates[0], std::nullopt, now)) << "a fresh own check of the running week holds it back";

    // Without the account's weekly window there is no week to match.
    AccountMeter noWeek = meters[0];
    noWeek.windows->sevenDay.reset();
    EXPECT_EQ(claudeCandidates({home, other}, {noWeek}, anyFolder)[0].ownCheckWeekResetsAt, std::nullopt);
    EXPECT_EQ(claudeCandidates({home, other}, {}, anyFolder)[0].ownCheckWeekResetsAt, std::nullopt);
}

// One folder stands for each account, chosen before its due state is looked at; the due ones are
// then compared by reading age, rank and path.
TEST(UsageAskPolicy, theNextAskIsTheDueOneWithTheOldestReadingOnePerAccount) {
    const auto make = [](Kind kind, std::string dir, std::string account, std::optional<std::chrono::seconds> age) {
        Candidate c{kind, std::move(dir), std::move(account), std::nullopt, std::nullopt};
        if (age) c.newestReadingAt = now - *age;
        return c;
    };
    const Candidate claudeA = make(Kind::claude, "/home/u/.claude", "a", 2000s);
    const Candidate claudeA2 = make(Kind::claude, "/home/u/.claude2", "a", 9000s);
    const Candidate claudeB = make(Kind::claude, "/home/u/.claude-b", "b", std::nullopt);
    const Candidate codexC = make(Kind::codex, "/home/u/.codex", "codex-account:c", std::nullopt);
    const Candidate codexOld = make(Kind::codex, "/home/u/.codex", "codex-account:c", 5000s);
    const auto next = [&](const std::vector<Candidate>& candidates, const HistoryBook& history = {},
                          bool broken = false) {
        // The first three flags must be true and the fourth false for anything to be asked; a
        // broken circuit stops only the Claude candidates.
        const std::optional<Candidate> chosen = nextAsk(candidates, history, true, true, true, false, broken, now);
        return chosen ? chosen->dir : std::string("none");
    };
    const struct {
        const char* name;
        std::vector<Candidate> candidates;
        // An ask 60 s ago is short of the 900 s spacing, and the account's other folder is not
        // asked instead, though its reading is older.
        HistoryBook history;
        bool broken;
        // A reading 5000 s old goes before one of 2000 s, and a missing one before either. The
        // minus sign sorts before the digit 2, yet .claude2 wins over .claude-b, so rank comes
        // before path order. The last case lists its winner second, so list order does not decide
        // there.
        std::string expected;
    } cases[] = {
        {"no candidates", {}, {}, false, "none"},
        {"never read comes first, Claude before Codex", {codexC, claudeA, claudeB}, {}, false, "/home/u/.claude-b"},
        {"the older reading first", {claudeA, codexOld}, {}, false, "/home/u/.codex"},
        {"the account's first folder in environment order, though the other is older", {claudeA2, claudeA}, {}, false,
         "/home/u/.claude"},
        {"the first folder held back by its spacing holds the account back",
         {claudeA2, claudeA},
         {{"/home/u/.claude", History{now - 60s, 0, false}}},
         false,
         "none"},
        {"Claude held while the circuit is broken", {claudeB, codexOld}, {}, true, "/home/u/.codex"},
        {"equal readings: the lower rank", {make(Kind::claude, "/home/u/.claude-b", "x", {}),
                                            make(Kind::claude, "/home/u/.claude2", "y", {})}, {}, false,
         "/home/u/.claude2"},
        {"equal ranks: the path that sorts first", {make(Kind::claude, "/srv/z/.claude-q", "x", {}),
                                                    make(Kind::claude, "/home/u/.claude-q", "y", {})}, {}, false,
         "/home/u/.claude-q"},
    };
    for (const auto& c : cases) EXPECT_EQ(next(c.candidates, c.history, c.broken), c.expected) << c.name;

    // Nothing is asked while the figures are hidden, not shown, not refreshed or an ask runs.
    for (int off = 0; off < 4; ++off) {
        // Each pass flips exactly one flag away from the allowing state; claudeB was never read
        // and has no history, so nothing else holds it back.
        EXPECT_FALSE(nextAsk({claudeB}, {}, off != 0, off != 1, off != 2, off == 3, false, now)) << off;
    }
}

} // namespace
} // namespace torvel
