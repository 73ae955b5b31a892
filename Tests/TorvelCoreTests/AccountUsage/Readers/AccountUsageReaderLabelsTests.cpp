/*
 * Checks the names that meters are shown under and the order those names give them. label picks
 * from mail, folder and key; formerName covers accounts that no folder is signed in to, with a
 * folder such as formerFolder finds and a number such as rankFormerNames hands out. The meters are
 * built by hand with just the fields a case needs, so each function is tested without running a
 * fold first.
 */
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

#include "TorvelCore/Panel/EnglishPanelStrings.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace torvel;
using namespace std::chrono_literals;

namespace {

const EnglishPanelStrings english;
const TimePoint t0 = TimePoint(std::chrono::seconds(1'750'000'000));

AccountMeter meter(std::string key, MeterProvider provider = MeterProvider::claude) {
    AccountMeter m;
    m.accountKey = std::move(key);
    m.provider = provider;
    return m;
}

// Leaves the mail empty, since a mail would rule out a former name.
AccountMeter former(std::string key, std::string folder, std::int64_t rank, bool sole = false) {
    AccountMeter m = meter(std::move(key));
    m.signedInNowhere = true;
    m.formerFolder = std::move(folder);
    m.formerRank = rank;
    m.formerFolderIsSole = sole;
    return m;
}

AccountUsageReader::UsageReading reading(std::string dir, TimePoint at) {
    AccountUsageReader::UsageReading r;
    r.dir = std::move(dir);
    r.fetchedAt = at;
    return r;
}

} // namespace

TEST(AccountUsageReaderLabels, labelsEachKindOfMeter) {
    struct Case {
        AccountMeter meter;
        std::string label;
    };
    auto withMail = [](AccountMeter m, std::string mail) {
        m.email = std::move(mail);
        return m;
    };
    auto inFolders = [](AccountMeter m, std::vector<std::string> dirs) {
        m.environmentDirs = std::move(dirs);
        return m;
    };
    // A mail is cut at its @, so "@x.io" gives an empty label and "plain" stays whole. Claude keys
    // that are not paths are cut to eight characters. Codex meters pass over the mail and over a
    // folder such as work, taking the number from .codex3. For former accounts ranks 0 and 1 add
    // no number, while 3 does.
    const Case cases[] = {
        {withMail(meter("k"), "ann@x.io"), "ann"},
        {withMail(meter("k"), "plain"), "plain"},
        {withMail(meter("k"), "@x.io"), ""},
        {meter("/home/ann/.claude-work"), ".claude-work"},
        {meter("/home/ann/.claude"), "Claude 1"},
        {meter("0123456789abcdef"), "01234567"},
        {meter("short12"), "short12"},
        {inFolders(meter("codex-account:1", MeterProvider::codex), {"/home/ann/.codex"}), "Codex 1"},
        {inFolders(meter("codex-account:1", MeterProvider::codex), {"/home/ann/work", "/home/ann/.codex3"}), "Codex 3"},
        {withMail(meter("codex-account:1", MeterProvider::codex), "ann@x.io"), "Codex"},
        {meter("/home/ann/.codex2", MeterProvider::codex), "Codex 2"},
        {former("0123456789abcdef", "/home/ann/.claude2", 1), "Claude 2 · former"},
        {former("0123456789abcdef", "/home/ann/.claude2", 0), "Claude 2 · former"},
        {former("0123456789abcdef", "/home/ann/.claude2", 3), "Claude 2 · former 3"},
        {former("0123456789abcdef", "/home/ann/.claude", 1, true), "Previous account"},
        {former("0123456789abcdef", "/home/ann/.claude", 2, true), "Previous account 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(AccountUsageReader::label(c.meter, english), c.label) << c.meter.accountKey;
}

TEST(AccountUsageReaderLabels, onlyAClaudeAccountSignedInNowhereWithoutMailHasAFormerName) {
    // Each copy below changes one field of this meter, so a lost name can be put down to that
    // field.
    AccountMeter shown = former("0123456789abcdef", "/home/ann/.claude-work", 2);
    EXPECT_EQ(AccountUsageReader::formerName(shown, english), ".claude-work · former 2");

    AccountMeter stillSignedIn = shown;
    stillSignedIn.signedInNowhere = false;
    EXPECT_EQ(AccountUsageReader::formerName(stillSignedIn, english), std::nullopt);
    // Without the former name, label falls back to the first eight characters of the key.
    EXPECT_EQ(AccountUsageReader::label(stillSignedIn, english), "01234567");

    AccountMeter known = shown;
    known.email = "ann@x.io";
    EXPECT_EQ(AccountUsageReader::formerName(known, english), std::nullopt);

    AccountMeter codex = shown;
    codex.provider = MeterProvider::codex;
    EXPECT_EQ(AccountUsageReader::formerName(codex, english), std::nullopt);
}

TEST(AccountUsageReaderLabels, formerFolderPrefersTheShownReadingThenTheLatestInEnvironmentOrder) {
    const std::set<std::string> claude{"/h/.claude", "/h/.claude2", "/h/work"};
    // The readings of work and .claude2 at t0 + 10s tie for the latest in the set. .claude2 wins
    // although work is listed first, so the order of this list does not settle the tie.
    const std::vector<AccountUsageReader::UsageReading> readings{
        reading("/h/work", t0 + 10s), reading("/h/.claude2", t0 + 10s), reading("/h/.claude", t0),
        reading("/h/.codex", t0 + 60s)};
    EXPECT_EQ(AccountUsageReader::formerFolder(readings, t0, claude), "/h/.claude");
    // No reading at the shown time: the latest ones among the set, the Codex home never counts.
    EXPECT_EQ(AccountUsageReader::formerFolder(readings, t0 + 5s, claude), "/h/.claude2");
    EXPECT_EQ(AccountUsageReader::formerFolder(readings, std::nullopt, claude), "/h/.claude2");
    EXPECT_EQ(AccountUsageReader::formerFolder(readings, std::nullopt, {"/elsewhere"}), std::nullopt);
}

TEST(AccountUsageReaderLabels, rankFormerNamesNumbersEachFolderLatestFirstAndKeepsTheOrder) {
    // Variables and keys are crossed: a holds b-key and b holds a-key. Their equal times are
    // settled by key, so a-key gets 2 and b-key 3, against the input order; c-key, a second later,
    // gets 1.
    AccountMeter a = former("b-key", "/h/.claude", 1);
    a.fetchedAt = t0;
    AccountMeter b = former("a-key", "/h/.claude", 1);
    b.fetchedAt = t0;
    AccountMeter c = former("c-key", "/h/.claude", 1);
    c.fetchedAt = t0 + 1s;
    AccountMeter d = former("d-key", "/h/.claude", 1);   // no time: last
    AccountMeter other = former("e-key", "/h/.claude2", 1);
    other.signedInNowhere = false;   // still ranked
    // The preset 7 comes back unchanged, because a meter with a mail has no former name to number.
    AccountMeter mailed = former("f-key", "/h/.claude", 7);
    mailed.email = "f@x.io";

    const std::vector<AccountMeter> ranked = AccountUsageReader::rankFormerNames({a, b, c, d, other, mailed});
    std::vector<std::pair<std::string, std::int64_t>> ranks;
    for (const AccountMeter& m : ranked) ranks.emplace_back(m.accountKey, m.formerRank);
    EXPECT_EQ(ranks, (std::vector<std::pair<std::string, std::int64_t>>{
                         {"b-key", 3}, {"a-key", 2}, {"c-key", 1}, {"d-key", 4}, {"e-key", 1}, {"f-key", 7}}));
}

TEST(AccountUsageReaderLabels, inFoldOrderSortsByTheEnglishLabelCaseSensitivelyAndStably) {
    // The labels passed in are zed, ann, Bob and ann. Capital B sorts before the small letters,
    // and the two equal labels keep their input order, so k3 stays ahead of k4.
    AccountMeter zed = meter("k1");
    zed.email = "zed@x.io";
    AccountMeter bob = meter("k2");
    bob.email = "Bob@x.io";
    AccountMeter ann = meter("k3");
    ann.email = "ann@x.io";
    AccountMeter ann2 = meter("k4");
    ann2.email = "ann@y.io";
    std::vector<std::string> keys;
    for (const AccountMeter& m : AccountUsageReader::inFoldOrder({zed, ann, bob, ann2})) keys.push_back(m.accountKey);
    EXPECT_EQ(keys, (std::vector<std::string>{"k2", "k3", "k4", "k1"}));
}
