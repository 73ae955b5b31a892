/*
 * Covers the text form of the pattern list and the choice of which sessions are hidden. The list
 * is split and joined on commas, and hiddenIds weighs the sessions against folder patterns,
 * headless state, a return window and a set of orphan ids. Each rule can hide a session on its
 * own, but a session that wants attention or is kept overrides them. The headless test is passed
 * in, so a simple one based on the source serves here.
 */
#include "TorvelCore/Session/SessionFilters.h"

#include <gtest/gtest.h>

#include <limits>

using namespace torvel;

TEST(SessionFilters, readsPatternListsTrimmingBlanksAroundEachPattern) {
    using Patterns = std::vector<std::string>;
    struct Case {
        std::string text;
        Patterns patterns;
    };
    // Spaces and tabs around a pattern go, while inner blanks and newlines stay. Parts with
    // nothing left are dropped, but duplicates are kept.
    const std::vector<Case> cases{
        {"", {}},
        {" , ,\t,", {}},
        {"a,b", {"a", "b"}},
        {"  /work/my repo ,\tsecret\t", {"/work/my repo", "secret"}},
        {"a,,a", {"a", "a"}},
        {"line\n,x", {"line\n", "x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SessionFilters::patterns(c.text), c.patterns) << c.text;
}

TEST(SessionFilters, writesPatternListsWithoutBlanksAndReadsThemBack) {
    EXPECT_EQ(SessionFilters::csv({}), "");
    // Writing cleans the entries as reading does: " a " is trimmed, the blank entries vanish and
    // the second "a" stays.
    EXPECT_EQ(SessionFilters::csv({" a ", "", "\t", "b c", "a"}), "a,b c,a");
    const std::vector<std::string> entries{"/tmp", " private ", "x"};
    EXPECT_EQ(SessionFilters::patterns(SessionFilters::csv(entries)), (std::vector<std::string>{"/tmp", "private", "x"}));
}

namespace {

const TimePoint base = timePointFromSecondsSince1970(1'700'000'000);
const TorvelClock fixedClock([] { return base; });
const std::set<std::string> noIds;
const SessionFilters::HeadlessTest headlessSource = [](const SessionSnapshot& s) { return s.source == "headless"; };

SessionSnapshot session(const std::function<void(SessionSnapshot&)>& setUp = {}) {
    SessionSnapshot s(std::nullopt, fixedClock);
    // Set before setUp runs, so a case can still replace it, as the one with needsInput does.
    s.status = AgentActivity::idle;
    if (setUp) setUp(s);
    return s;
}

// Came back `hours` after the user's last real interaction.
SessionSnapshot returnedAfter(double hours) {
    return session([&](SessionSnapshot& s) {
        s.lastRealInteractionAt = base;
        // The hours pass through a floating-point duration, so fractions would work too; 200 hours
        // put the return 720,000 seconds after base.
        s.reappearedAt = base + std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(hours * 3600));
    });
}

} // namespace

TEST(SessionFilters, hidesByEachRuleAloneWhenItIsOn) {
    // The near misses matter as much as the hits: back168 sits exactly on the window, noReturn has
    // no reappearance time, and Secret differs from the pattern in case.
    const std::map<std::string, SessionSnapshot> sessions{
        {"orphan", session()},
        {"headless", session([](SessionSnapshot& s) { s.source = "headless"; })},
        {"back200", returnedAfter(200)},
        {"back168", returnedAfter(168)},
        {"noReturn", session([](SessionSnapshot& s) { s.lastRealInteractionAt = base; })},
        {"secret", session([](SessionSnapshot& s) { s.cwd = "/home/me/work/secret-project/src"; })},
        {"Secret", session([](SessionSnapshot& s) { s.cwd = "/home/me/Secret"; })},
        {"empty", session([](SessionSnapshot& s) { s.cwd = ""; })},
    };
    using Ids = std::set<std::string>;
    struct Case {
        const char* name;
        std::string patterns;
        bool hideHeadless;
        int hours;
        Ids orphans;
        Ids hidden;
    };
    // A window of 168 hours hides 200 but not 168 itself, so the comparison is strict; a zero or
    // negative window turns the rule off. The folder pattern matches a part of the path, "secret"
    // inside "secret-project". An orphan id without a session is left out of the result.
    const std::vector<Case> cases{
        {"all off", " \t", false, 0, {}, {}},
        {"orphans", "", false, 0, {"orphan", "not-a-session"}, {"orphan"}},
        {"headless", "", true, 0, {}, {"headless"}},
        {"returning", "", false, 168, {}, {"back200"}},
        {"window off", "", false, -5, {}, {}},
        {"folder", "secret", false, 0, {}, {"secret"}},
        {"only commas and blanks", " , ,", false, 0, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SessionFilters::hiddenIds(sessions, c.patterns, noIds, c.hideHeadless, c.hours, c.orphans, headlessSource),
                  c.hidden)
            << c.name;
    }
}

TEST(SessionFilters, neverHidesASessionThatWantsAttentionOrIsKept) {
    const auto stall = LimitStall::make("rate_limit", "limit hit", std::nullopt, base, LimitStall::Source::transcript);
    // Without a stall nothing would protect the "stalled" session, so the test stops here.
    ASSERT_TRUE(stall);
    // Meets the headless, folder and return rules at once, 500 hours being past 168, and the call
    // below also lists each id as an orphan. "plain" has no protection and shows that such a
    // session does get hidden.
    auto everyRule = [](SessionSnapshot& s) {
        s.source = "headless";
        s.cwd = "/hidden/x";
        s.lastRealInteractionAt = base;
        s.reappearedAt = base + std::chrono::hours(500);
    };
    const std::map<std::string, SessionSnapshot> sessions{
        {"asks", session([&](SessionSnapshot& s) { everyRule(s); s.status = AgentActivity::needsInput; })},
        {"pinned", session(everyRule)},
        {"parked", session([&](SessionSnapshot& s) { everyRule(s); s.parked = true; })},
        {"reminder", session([&](SessionSnapshot& s) { everyRule(s); s.reminderDueAt = base; })},
        {"stalled", session([&](SessionSnapshot& s) { everyRule(s); s.limitStall = stall; })},
        {"plain", session(everyRule)},
    };
    const std::set<std::string> all{"asks", "pinned", "parked", "reminder", "stalled", "plain"};
    EXPECT_EQ(SessionFilters::hiddenIds(sessions, "hidden", {"pinned"}, true, 168, all, headlessSource),
              (std::set<std::string>{"plain"}));
}

TEST(SessionFilters, aHugeReturnWindowNeitherOverflowsNorHidesEverything) {
    // 200 years are 6,307,200,000 seconds. Added to base, that still fits a signed 64-bit count of
    // nanoseconds, so the test data itself doesn't overflow.
    const std::map<std::string, SessionSnapshot> sessions{{"back", returnedAfter(200)}, {"years", returnedAfter(24.0 * 365 * 200)}};
    // 1,000,000,000 hours are 3,600,000,000,000 seconds, too many for 32 bits, and as nanoseconds
    // too many for 64. A wrapped value could become a short window and hide both sessions.
    for (int hours : {std::numeric_limits<int>::max(), 1'000'000'000}) {
        EXPECT_TRUE(SessionFilters::hiddenIds(sessions, "", noIds, false, hours, noIds, headlessSource).empty()) << hours;
    }
    // With a one-hour window the same two sessions do go, so the empty results above come from the
    // size of the window.
    EXPECT_EQ(SessionFilters::hiddenIds(sessions, "", noIds, false, 1, noIds, headlessSource).size(), 2u);
}
