/*
 * Checks how a usage-limit notice is derived, dismissed, worded and coloured. Session snapshots
 * built by the helpers go into LimitNoticePlan::derive with the ids the list draws and the stalls
 * already dismissed, and a plan or nothing comes out. The stalls of one plan serve as the
 * dismissed set of the next call, which is how hiding and reappearing are tested. The box's
 * colours are checked separately against the theme's own values.
 */
#include "Torvel/L10n/L10n.h"
#include "Torvel/Chrome/LimitNoticeBox.h"
#include "Torvel/Chrome/LimitNoticePlan.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace torvel;

namespace {

using Sessions = std::map<std::string, SessionSnapshot>;
using Key = LimitNoticePlan::StallKey;

std::string english(std::string_view key) { return L10n::text(key, "en"); }

// A fixed instant, because a stall's key includes its time: expected keys match only if snapshots
// and expectations use the same value.
const TimePoint t0 = timePointFromSecondsSince1970(1'738'314'300);

// The change callback runs after the stall is set, so a case can add a competing state such as a
// failure while the stall stays in place. Without a callback the session is simply stalled.
SessionSnapshot stalled(const std::string& sentence, TimePoint at = t0,
                        const std::function<void(SessionSnapshot&)>& change = nullptr) {
    SessionSnapshot session(std::nullopt, TorvelClock::system());
    session.limitStall = LimitStall::make("rate_limit", sentence, std::nullopt, at, LimitStall::Source::transcript);
    if (change) change(session);
    return session;
}

SessionSnapshot resting() { return SessionSnapshot(std::nullopt, TorvelClock::system()); }

} // namespace

// A session counts only if it is in the store, in the visible set and stalled, and has no request
// for input, failure or fired reminder. The sentence survives only when the counted stalls agree
// on it: three stalls with two sentences keep the count of 3 but carry no sentence. With nothing
// to count there is no plan at all, rather than a plan of zero.
TEST(LimitNoticePlan, countsTheDrawnStalledSessionsAndKeepsASharedSentence) {
    const std::string s = "Limit resets at 5pm";
    struct Case {
        std::string name;
        Sessions sessions;
        std::set<std::string> visible;
        std::optional<LimitNoticePlan> expected;
    };
    const std::vector<Case> cases{
        {"no stall", {{"a", resting()}}, {"a"}, std::nullopt},
        {"one stall", {{"a", stalled(s)}, {"b", resting()}}, {"a", "b"}, LimitNoticePlan{1, s, {Key{"a", t0}}}},
        {"three stalls, two sentences",
         {{"a", stalled(s)}, {"b", stalled(s)}, {"c", stalled("Weekly limit reached")}},
         {"a", "b", "c"},
         LimitNoticePlan{3, std::nullopt, {Key{"a", t0}, Key{"b", t0}, Key{"c", t0}}}},
        {"three stalls, one sentence",
         {{"a", stalled(s)}, {"b", stalled(s)}, {"c", stalled(s)}},
         {"a", "b", "c"},
         LimitNoticePlan{3, s, {Key{"a", t0}, Key{"b", t0}, Key{"c", t0}}}},
        {"not drawn by the list", {{"a", stalled(s)}, {"b", stalled(s)}}, {"a"}, LimitNoticePlan{1, s, {Key{"a", t0}}}},
        {"drawn but gone from the store", {{"a", stalled(s)}}, {"a", "ghost"}, LimitNoticePlan{1, s, {Key{"a", t0}}}},
        {"needs the user",
         {{"a", stalled(s, t0, [](SessionSnapshot& x) { x.status = AgentActivity::needsInput; })}},
         {"a"},
         std::nullopt},
        {"pinned failure",
         {{"a", stalled(s, t0, [](SessionSnapshot& x) { x.failure = FailureInfo{"crashed", std::nullopt, t0}; })}},
         {"a"},
         std::nullopt},
        {"rung reminder", {{"a", stalled(s, t0, [](SessionSnapshot& x) { x.reminderFiredAt = t0; })}}, {"a"},
         std::nullopt},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(LimitNoticePlan::derive(each.sessions, each.visible, {}), each.expected) << each.name;
    }
}

// Dismissal is remembered per stall, as session id plus time, not as one hidden flag. The notice
// stays away while the current stalls are all in the dismissed set, and one key outside it is
// enough to bring it back.
TEST(LimitNoticePlan, aDismissedNoticeComesBackWithANewStallCountingEveryCurrentOne) {
    const TimePoint later = addingSeconds(t0, 600);
    Sessions sessions{{"a", stalled("x")}, {"b", stalled("x")}};
    const std::set<std::string> visible{"a", "b"};

    const std::optional<LimitNoticePlan> first = LimitNoticePlan::derive(sessions, visible, {});
    ASSERT_TRUE(first);
    const std::set<Key> dismissed = first->stalls;  // what the close button stores
    EXPECT_EQ(LimitNoticePlan::derive(sessions, visible, dismissed), std::nullopt);
    // A smaller set of stalls, all dismissed, stays hidden too.
    EXPECT_EQ(LimitNoticePlan::derive(sessions, {"a"}, dismissed), std::nullopt);

    // Same session, new stall: the dismissed set holds b at t0, but b is now keyed 600 seconds
    // later. The returning plan counts 2, because the already dismissed stall of a is included
    // again.
    sessions.insert_or_assign("b", stalled("x", later));
    const std::optional<LimitNoticePlan> back = LimitNoticePlan::derive(sessions, visible, dismissed);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->count, 2);
    EXPECT_EQ(back->stalls, (std::set<Key>{Key{"a", t0}, Key{"b", later}}));

    // A stalled session the list did not draw before brings it back as well.
    sessions.insert_or_assign("c", stalled("x"));
    // The new stall of c also starts at t0, so here it is the session id that makes its key new,
    // while a remains dismissed.
    EXPECT_TRUE(LimitNoticePlan::derive(sessions, {"a", "c"}, dismissed));
}

// The spoken form joins title and sentence with a full stop and a space. Without a shared sentence
// it must equal the title, with no trailing punctuation.
TEST(LimitNoticePlan, titlesOneOrManyAndSpeaksTheSentenceAfterIt) {
    const LimitNoticePlan one{1, "Resets at 5pm", {}};
    EXPECT_EQ(one.title(english), "At its usage limit");
    EXPECT_EQ(one.spokenStatement(english), "At its usage limit. Resets at 5pm");
    const LimitNoticePlan three{3, std::nullopt, {}};
    EXPECT_EQ(three.title(english), "3 sessions at their usage limit");
    EXPECT_EQ(three.spokenStatement(english), three.title(english));
}

// The ring is the hairline colour laid over the plate edge by its own alpha, flattened to an
// opaque colour. If that alpha were 0.25, channels of 0.4 below and 0.8 above would give 0.75 *
// 0.4 + 0.25 * 0.8 = 0.5.
TEST(LimitNoticeBox, derivesItsPressedColoursFromTheTheme) {
    const ThemeColor ring = LimitNoticeBox::pressedRing();
    const double a = TorvelTheme::hairlineCrisp.alpha;
    EXPECT_DOUBLE_EQ(ring.red, (1 - a) * TorvelTheme::plateEdge.red + a * TorvelTheme::hairlineCrisp.red);
    EXPECT_DOUBLE_EQ(ring.blue, (1 - a) * TorvelTheme::plateEdge.blue + a * TorvelTheme::hairlineCrisp.blue);
    EXPECT_EQ(ring.alpha, 1);
    const ThemeColor fill = LimitNoticeBox::pressedFill();
    // The two weights add up to 1, so the fill stays between both theme colours, leaning towards
    // wellWarm.
    EXPECT_DOUBLE_EQ(fill.green, 0.22 * TorvelTheme::panelBottom.green + 0.78 * TorvelTheme::wellWarm.green);
    EXPECT_EQ(fill.alpha, 1);

    EXPECT_EQ(LimitNoticeBox::fill(false), TorvelTheme::wellWarm);
    EXPECT_EQ(LimitNoticeBox::fill(true), fill);
    EXPECT_EQ(LimitNoticeBox::border(false), TorvelTheme::plateEdge);
    EXPECT_EQ(LimitNoticeBox::border(true), ring);
    EXPECT_EQ(LimitNoticeBox::filterAccessibilityValue(true), "1");
    EXPECT_EQ(LimitNoticeBox::filterAccessibilityValue(false), "0");
}
