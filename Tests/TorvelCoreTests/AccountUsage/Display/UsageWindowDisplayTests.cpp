/*
 * Pins down what a usage window shows and says: figures, short texts, bar fill, colour, warning
 * flags and reset wording, each counted as used or as remaining. Live windows go through derive
 * with a fixed clock, a Berlin time context and English strings, so the expected texts are exact.
 * Windows without a live figure come from withheld, noLimit and idle, and derive must match
 * withheld when its window is missing or over.
 */
#include "TorvelCore/AccountUsage/Display/UsageWindowDisplay.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace torvel {
namespace {

using namespace std::chrono_literals;

// Thursday 2 July 2026, 10:00 UTC; the windows reset two hours later, at 14:00 in Berlin.
const TimePoint now = TimePoint{} + 1'782'986'400s;
// Two hours after now gives the "2 h remaining" and "today, 14:00" texts expected below, since
// 12:00 UTC is 14:00 in Berlin summer time.
const TimePoint reset = now + 7200s;
const EnglishPanelStrings strings;
const UsageTimeContext berlin{"en_US_POSIX", "Europe/Berlin", true};

// Runs derive with the shared clock, zone and strings, so a case names just what it varies. The
// window lasts 300 minutes even when the kind is week.
UsageWindowDisplay derived(std::int64_t used, UsageDisplayValue frame, UsageWindowKind kind = UsageWindowKind::fiveHour,
                           TimePoint resetsAt = reset) {
    return UsageWindowDisplay::derive(RateWindow{used, resetsAt, 300}, kind, now, berlin, strings, frame);
}

// Keeps the table rows short and ties them to theme entries, so a changed palette does not break
// them.
enum class Hue { calm, amber, red };

ThemeColor color(Hue hue) {
    switch (hue) {
    case Hue::calm: return TorvelTheme::usageCalm;
    case Hue::amber: return TorvelTheme::needsYou;
    case Hue::red: return TorvelTheme::alert;
    }
    return {};
}

// The rows sit on both sides of each threshold: amber starts at 50, red and hot at 81, high at 90,
// limit reached at 100. The level follows the used figure in both frames, so 81 used is red
// whether it reads 81% or 19% left.
TEST(UsageWindowDisplay, figuresTextsFillsHuesAndFlagsOfALiveWindowInBothFrames) {
    constexpr auto used = UsageDisplayValue::used;
    constexpr auto left = UsageDisplayValue::remaining;
    const struct Case {
        UsageDisplayValue frame;
        std::int64_t used;
        const char* percentage;
        // Short form of bounded width: in the used frame -150 becomes <−99% and 1500 becomes
        // >999%. The remaining frame needs no such bound, as its figure stays within 0 and 100.
        const char* compact;
        // Filled share of the bar, held within 0 and 1: 130 used gives 1.0 in the used frame and
        // 0.0 in the remaining frame.
        double fill;
        Hue hue;
        // From 81 to 89 a window is hot without being high. The track is hot just in the remaining
        // frame, where the filled part shrinks as usage grows.
        bool high, hot, track;
        const char* panel;
        // The figure of the opposite frame. Left is clamped and used is not: 130 used reads "0%
        // left" in one frame and "130% used" in the other.
        const char* other;
        // Empty unless the track is hot; 0.3 while something is left and 0.8 from 100 used
        // upwards.
        std::optional<double> trackAlpha;
    } cases[] = {
        {used, -150, "-150%", "<\u221299%", 0.0, Hue::calm, false, false, false, "5 hours · used", "100% left", {}},
        {used, -5, "-5%", "-5%", 0.0, Hue::calm, false, false, false, "5 hours · used", "100% left", {}},
        {used, 0, "0%", "0%", 0.0, Hue::calm, false, false, false, "5 hours · used", "100% left", {}},
        {used, 49, "49%", "49%", 0.49, Hue::calm, false, false, false, "5 hours · used", "51% left", {}},
        {used, 50, "50%", "50%", 0.5, Hue::amber, false, false, false, "5 hours · used", "50% left", {}},
        {used, 80, "80%", "80%", 0.8, Hue::amber, false, false, false, "5 hours · used", "20% left", {}},
        {used, 81, "81%", "81%", 0.81, Hue::red, false, true, false, "5 hours · used", "19% left", {}},
        {used, 89, "89%", "89%", 0.89, Hue::red, false, true, false, "5 hours · used", "11% left", {}},
        {used, 90, "90%", "90%", 0.9, Hue::red, true, true, false, "5 hours · used · high", "10% left", {}},
        {used, 95, "95%", "95%", 0.95, Hue::red, true, true, false, "5 hours · used · high", "5% left", {}},
        {used, 100, "100%", "100%", 1.0, Hue::red, true, true, false, "5 hours · used · limit reached", "0% left", {}},
        {used, 130, "130%", "130%", 1.0, Hue::red, true, true, false, "5 hours · used · limit reached", "0% left", {}},
        {used, 1500, "1500%", ">999%", 1.0, Hue::red, true, true, false, "5 hours · used · limit reached", "0% left", {}},
        {left, -150, "100%", "100% left", 1.0, Hue::calm, false, false, false, "5 hours · left", "-150% used", {}},
        {left, -5, "100%", "100% left", 1.0, Hue::calm, false, false, false, "5 hours · left", "-5% used", {}},
        {left, 0, "100%", "100% left", 1.0, Hue::calm, false, false, false, "5 hours · left", "0% used", {}},
        {left, 49, "51%", "51% left", 0.51, Hue::calm, false, false, false, "5 hours · left", "49% used", {}},
        {left, 50, "50%", "50% left", 0.5, Hue::amber, false, false, false, "5 hours · left", "50% used", {}},
        {left, 80, "20%", "20% left", 0.2, Hue::amber, false, false, false, "5 hours · left", "80% used", {}},
        {left, 81, "19%", "19% left", 0.19, Hue::red, false, true, true, "5 hours · left", "81% used", 0.3},
        {left, 89, "11%", "11% left", 0.11, Hue::red, false, true, true, "5 hours · left", "89% used", 0.3},
        {left, 90, "10%", "10% left", 0.1, Hue::red, true, true, true, "5 hours · running low", "90% used", 0.3},
        {left, 95, "5%", "5% left", 0.05, Hue::red, true, true, true, "5 hours · running low", "95% used", 0.3},
        {left, 100, "0%", "0% left", 0.0, Hue::red, true, true, true, "5 hours · limit reached", "100% used", 0.8},
        {left, 130, "0%", "0% left", 0.0, Hue::red, true, true, true, "5 hours · limit reached", "130% used", 0.8},
        {left, 1500, "0%", "0% left", 0.0, Hue::red, true, true, true, "5 hours · limit reached", "1500% used", 0.8},
    };
    for (const Case& c : cases) {
        const UsageWindowDisplay display = derived(c.used, c.frame);
        const std::string name = std::string(rawValue(c.frame)) + " " + std::to_string(c.used);
        // The raw figure stays unclamped and in used terms in both frames, so 130 remains 130 even
        // where the text reads 0%.
        EXPECT_EQ(display.rawPercentage, c.used) << name;
        EXPECT_EQ(display.percentageText, c.percentage) << name;
        EXPECT_EQ(display.compactText, c.compact) << name;
        ASSERT_TRUE(display.fill) << name;
        EXPECT_DOUBLE_EQ(*display.fill, c.fill) << name;
        EXPECT_EQ(display.hue, color(c.hue)) << name;
        EXPECT_EQ(display.isHigh, c.high) << name;
        EXPECT_EQ(display.isHot, c.hot) << name;
        EXPECT_EQ(display.hotTrack, c.track) << name;
        EXPECT_EQ(display.hotTrackAlpha(), c.trackAlpha) << name;
        EXPECT_EQ(display.panelLabel, c.panel) << name;
        // Both labels share their ending and differ in the name: "5 hours · left" loses its first
        // seven characters and becomes "5-hour limit · left".
        EXPECT_EQ(display.settingsLabel, "5-hour limit" + std::string(c.panel).substr(std::string("5 hours").size()))
            << name;
        EXPECT_EQ(display.otherFigureText, c.other) << name;
        EXPECT_EQ(display.framesRemaining, c.frame == left) << name;
        EXPECT_FALSE(display.isIdle) << name;
        EXPECT_TRUE(display.isAvailable()) << name;
        EXPECT_EQ(display.resetLabel, "Resets today, 14:00") << name;
        EXPECT_EQ(display.remainingText, "2 h remaining") << name;
    }
    // The bounds are inclusive: -99 and 999 are still written out. The lower bound is spelled with
    // U+2212, while -99% has an ASCII hyphen.
    EXPECT_EQ(derived(-150, used).boundedText(), "<\u221299%");
    EXPECT_EQ(derived(1500, used).boundedText(), ">999%");
    EXPECT_EQ(derived(-99, used).boundedText(), "-99%");
    EXPECT_EQ(derived(999, used).boundedText(), "999%");
}

// Help uses symbols where the spoken text uses words. In the remaining frame both add the used
// figure, so 130 used gives "0% left" together with "130% used" and the overshoot stays readable.
TEST(UsageWindowDisplay, sentencesOfEachFrameAndLevel) {
    const std::string resets = "Resets Thursday, July 2, 2026 at 14:00 Central European Summer Time";
    const struct {
        UsageDisplayValue frame;
        std::int64_t used;
        std::string help;
        std::string spoken;
    } cases[] = {
        {UsageDisplayValue::used, 42, "5-hour limit: 42% used. " + resets + ". 2 h remaining.",
         "5-hour limit: 42 percent used; " + resets + "; 2 h remaining."},
        {UsageDisplayValue::used, 95, "5-hour limit: 95% used · high. " + resets + ". 2 h remaining.",
         "5-hour limit: 95 percent used, high usage; " + resets + "; 2 h remaining."},
        {UsageDisplayValue::used, 100, "5-hour limit: 100% used · limit reached. " + resets + ". 2 h remaining.",
         "5-hour limit: 100 percent used, limit reached; " + resets + "; 2 h remaining."},
        {UsageDisplayValue::remaining, 42, "5-hour limit: 58% left (42% used). " + resets + ". 2 h remaining.",
         "5-hour limit: 58 percent left, 42 percent used; " + resets + "; 2 h remaining."},
        {UsageDisplayValue::remaining, 95, "5-hour limit: 5% left, running low (95% used). " + resets + ". 2 h remaining.",
         "5-hour limit: 5 percent left, running low, 95 percent used; " + resets + "; 2 h remaining."},
        {UsageDisplayValue::remaining, 130,
         "5-hour limit: 0% left, limit reached (130% used). " + resets + ". 2 h remaining.",
         "5-hour limit: 0 percent left, limit reached, 130 percent used; " + resets + "; 2 h remaining."},
    };
    for (const auto& c : cases) {
        const UsageWindowDisplay display = derived(c.used, c.frame);
        EXPECT_EQ(display.help, c.help);
        EXPECT_EQ(display.spoken, c.spoken);
    }
    // The window passed here still lasts 300 minutes, so the weekly names must come from the kind
    // and not from the length.
    const UsageWindowDisplay week = derived(30, UsageDisplayValue::used, UsageWindowKind::week);
    EXPECT_EQ(week.kind, UsageWindowKind::week);
    EXPECT_EQ(week.panelLabel, "Week · used");
    EXPECT_EQ(week.settingsLabel, "Weekly limit · used");
    EXPECT_EQ(week.fullName, "Weekly limit");
    EXPECT_TRUE(week.help.starts_with("Weekly limit: 30% used. "));
}

// An unwritable reset costs just the reset texts. The figures still follow the frame, 42 used or
// 100 - 42 = 58 left, and help falls back to the spoken sentence.
TEST(UsageWindowDisplay, aResetThatCannotBeWrittenKeepsTheFigures) {
    // Year 10000 and later have no labels.
    const TimePoint farAway = TimePoint{} + 253'402'300'800s + 3600s;
    for (const UsageDisplayValue frame : {UsageDisplayValue::used, UsageDisplayValue::remaining}) {
        const UsageWindowDisplay display = derived(42, frame, UsageWindowKind::fiveHour, farAway);
        EXPECT_EQ(display.resetLabel, "Reset unavailable");
        EXPECT_EQ(display.shownPercentage, frame == UsageDisplayValue::used ? 42 : 58);
        EXPECT_FALSE(display.remainingText);
        EXPECT_EQ(display.help, display.spoken);
        EXPECT_EQ(display.spoken, frame == UsageDisplayValue::used
                                      ? "5-hour limit: 42 percent used; reset unavailable."
                                      : "5-hour limit: 58 percent left, 42 percent used; reset unavailable.");
    }
    EXPECT_EQ(derived(95, UsageDisplayValue::used, UsageWindowKind::fiveHour, farAway).spoken,
              "5-hour limit: 95 percent used, high usage; reset unavailable.");
    EXPECT_EQ(derived(100, UsageDisplayValue::remaining, UsageWindowKind::fiveHour, farAway).spoken,
              "5-hour limit: 0 percent left, limit reached, 100 percent used; reset unavailable.");
}

// A window stops being live at the moment of its reset: one that resets exactly at now is over, as
// is one a second older. Both must equal the result for no window at all, so the stale 42 may not
// show up in a field.
TEST(UsageWindowDisplay, windowsWithoutALiveFigure) {
    for (const std::optional<RateWindow>& window :
         {std::optional<RateWindow>(), std::optional(RateWindow{42, now, 300}), std::optional(RateWindow{42, now - 1s, 300})}) {
        const UsageWindowDisplay display =
            UsageWindowDisplay::derive(window, UsageWindowKind::fiveHour, now, berlin, strings, UsageDisplayValue::used);
        EXPECT_EQ(display, UsageWindowDisplay::withheld(UsageWindowKind::fiveHour, false, strings, false,
                                                        UsageDisplayValue::used));
        EXPECT_EQ(display.percentageText, "—");
        EXPECT_EQ(display.compactText, "—");
        EXPECT_EQ(display.resetLabel, "No reading");
        EXPECT_EQ(display.spoken, "5-hour limit: no valid reading.");
        EXPECT_FALSE(display.isAvailable());
        EXPECT_FALSE(display.fill);
        EXPECT_FALSE(display.hue);
        EXPECT_EQ(display.boundedText(), "—");
    }

    // With the second flag set, the figure and reset label are empty and help says "reading…". The
    // labels lose their frame suffix, though framesRemaining still records the frame asked for.
    const UsageWindowDisplay quiet =
        UsageWindowDisplay::withheld(UsageWindowKind::week, true, strings, true, UsageDisplayValue::remaining);
    EXPECT_EQ(quiet.percentageText, "");
    EXPECT_EQ(quiet.resetLabel, "");
    EXPECT_EQ(quiet.help, "Weekly limit: reading…");
    EXPECT_EQ(quiet.panelLabel, "Week");
    EXPECT_EQ(quiet.settingsLabel, "Weekly limit");
    EXPECT_TRUE(quiet.framesRemaining);
    // With that flag off, the first flag picks the wording: true gives "No recent reading" here,
    // where false gave "No reading" above.
    const UsageWindowDisplay everRead =
        UsageWindowDisplay::withheld(UsageWindowKind::week, true, strings, false, UsageDisplayValue::used);
    EXPECT_EQ(everRead.resetLabel, "No recent reading");
    EXPECT_EQ(everRead.spoken, "Weekly limit: no recent reading.");

    // A plan without this limit shows the same dash as a missing reading, so the reset label and
    // help carry the difference.
    const UsageWindowDisplay none = UsageWindowDisplay::noLimit(UsageWindowKind::fiveHour, strings, UsageDisplayValue::used);
    EXPECT_EQ(none.percentageText, "—");
    EXPECT_EQ(none.resetLabel, "No 5-hour limit");
    EXPECT_EQ(none.help, "5-hour limit: none on this plan.");
    EXPECT_EQ(none.panelLabel, "5 hours");
    EXPECT_FALSE(none.isAvailable());
}

// Unlike a withheld window, an idle one has real figures: 0 used, hence 100 left, with a fill of
// 0.0 or 1.0 by frame. The isIdle flag and the reset label tell it from a live window at 0%. No
// reset time is passed in, so remainingText stays empty.
TEST(UsageWindowDisplay, anIdleWindowReadsAsUnusedInEitherFrame) {
    const UsageWindowDisplay used = UsageWindowDisplay::idle(UsageWindowKind::fiveHour, strings, UsageDisplayValue::used);
    EXPECT_EQ(used.rawPercentage, 0);
    EXPECT_EQ(used.percentageText, "0%");
    EXPECT_EQ(used.compactText, "0%");
    EXPECT_EQ(used.otherFigureText, "100% left");
    EXPECT_EQ(used.fill, 0.0);
    EXPECT_EQ(used.hue, TorvelTheme::usageCalm);
    EXPECT_EQ(used.panelLabel, "5 hours · used");
    EXPECT_EQ(used.resetLabel, "Not used since reset");
    EXPECT_EQ(used.spoken, "5-hour limit: 0 percent used; not used since it reset.");
    EXPECT_TRUE(used.isIdle);
    EXPECT_FALSE(used.remainingText);

    const UsageWindowDisplay left = UsageWindowDisplay::idle(UsageWindowKind::week, strings, UsageDisplayValue::remaining);
    EXPECT_EQ(left.percentageText, "100%");
    EXPECT_EQ(left.compactText, "100% left");
    EXPECT_EQ(left.otherFigureText, "0% used");
    EXPECT_EQ(left.fill, 1.0);
    EXPECT_EQ(left.settingsLabel, "Weekly limit · left");
    EXPECT_EQ(left.help, "Weekly limit: 100 percent left; not used since it reset.");
    EXPECT_FALSE(left.hotTrackAlpha());
}

} // namespace
} // namespace torvel
