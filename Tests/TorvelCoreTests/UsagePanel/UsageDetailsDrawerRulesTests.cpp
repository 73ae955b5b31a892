/*
 * Checks the small pure rules behind the usage details drawer: which drawer is open, how tall the
 * activity bars are, which ink and width a meter gets, and which sentence tells the time. None of
 * them keeps state; the caller passes the current key or display and takes the answer. The open
 * key goes through toggled on a press and through reconciled when the list of kept accounts
 * changes.
 */
#include "TorvelCore/UsagePanel/UsageDetailsDrawerRules.h"
#include "TorvelCore/UsagePanel/UsageDetailsKey.h"

#include "TorvelCore/Panel/EnglishPanelStrings.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using namespace UsageDetailsDrawerRules;

TEST(UsageDetailsKey, oneDrawerAtATimeAndOnlyForAnAccountStillKept) {
    const UsageDetailsKey aFive{"A", UsageWindowKind::fiveHour};
    const UsageDetailsKey aWeek{"A", UsageWindowKind::week};
    const UsageDetailsKey bFive{"B", UsageWindowKind::fiveHour};
    // The first argument is what is open, the second what was pressed. Only an exact match of
    // account and window closes; any other press replaces the open drawer without a closed step
    // between.
    EXPECT_EQ(UsageDetailsKey::toggled(std::nullopt, aFive), aFive);
    EXPECT_EQ(UsageDetailsKey::toggled(aFive, aFive), std::nullopt);
    EXPECT_EQ(UsageDetailsKey::toggled(aFive, aWeek), aWeek) << "the weekly window switches straight over";
    EXPECT_EQ(UsageDetailsKey::toggled(aWeek, bFive), bFive);

    // Only membership matters, not the position in the list; once the account is gone the drawer
    // closes, whichever window it showed.
    EXPECT_EQ(UsageDetailsKey::reconciled(aWeek, {"B", "A"}), aWeek);
    EXPECT_EQ(UsageDetailsKey::reconciled(aWeek, {"B"}), std::nullopt);
    EXPECT_EQ(UsageDetailsKey::reconciled(aWeek, {}), std::nullopt);
    EXPECT_EQ(UsageDetailsKey::reconciled(std::nullopt, {"A"}), std::nullopt);
}

TEST(UsageDetailsDrawerRules, activityBarsScaleToTheBusiestHourAndStayVisible) {
    // The peak gets 28 and the others their share: 5 of 10 gives 14. 1 of 1000 would be 0.028 and
    // is raised to 2 so it can be seen, while zero and negative counts stay at 0.
    const struct {
        std::vector<std::int64_t> buckets;
        std::vector<double> heights;
    } cases[] = {
        {{0, 5, 10}, {0, 14, 28}},
        {{1, 1000}, {2, 28}},
        {{0, 1, 1, 0}, {0, 28, 28, 0}},  // a peak of 1 puts every 1 at full height
        {{-3, 4}, {0, 28}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(barHeights(c.buckets), c.heights);
    // Bars are 18 wide with 3 between them: 12 x 18 + 11 x 3 = 249. No bars must give 0 and not
    // minus one gap.
    EXPECT_DOUBLE_EQ(chartWidth(12), 249);
    EXPECT_DOUBLE_EQ(chartWidth(1), 18);
    EXPECT_DOUBLE_EQ(chartWidth(0), 0);
}

TEST(UsageDetailsDrawerRules, figureTrackAndFillInks) {
    AccountMeterDisplay display;
    // The strength a stale reading has; most inks below take it over.
    display.hueAlpha = 0.8;
    UsageWindowDisplay calm;
    calm.hue = TorvelTheme::usageCalm;
    calm.fill = 0.4;
    calm.rawPercentage = 60;
    EXPECT_EQ(figureInk(display, calm), TorvelTheme::usageCalm.withAlpha(0.8));
    UsageWindowDisplay red = calm;
    red.hue = TorvelTheme::alert;
    EXPECT_EQ(figureInk(display, red), TorvelTheme::alert.withAlpha(0.9)) << "red stays strong on a stale reading";
    EXPECT_EQ(fillInk(display, red), TorvelTheme::alert.withAlpha(0.8)) << "the bar's fill takes the plain strength";
    // A window without a hue falls back to the secondary text colour.
    EXPECT_EQ(figureInk(display, UsageWindowDisplay{}), TorvelTheme::textSecondary);

    EXPECT_EQ(trackInk(calm), TorvelTheme::cardEdge);
    // A hot track takes the hue itself: faint at 0.3 while a fill lies over it, and 0.8 once the
    // fill is 0 and the track has to carry the colour alone. Without a hue it goes back to the
    // plain edge.
    UsageWindowDisplay glowing = red;
    glowing.hotTrack = true;
    glowing.fill = 0.1;
    EXPECT_EQ(trackInk(glowing), TorvelTheme::alert.withAlpha(0.3));
    glowing.fill = 0.0;
    EXPECT_EQ(trackInk(glowing), TorvelTheme::alert.withAlpha(0.8));
    EXPECT_EQ(fillInk(display, glowing), std::nullopt) << "no fill drawn at 0";
    glowing.hue.reset();
    EXPECT_EQ(trackInk(glowing), TorvelTheme::cardEdge);

    // The width is the share of the track but at least the last argument: 0.01 x 200 = 2 becomes
    // 6, 0.5 x 200 = 100 stands, and 0.01 x 40 = 0.4 becomes 4.
    EXPECT_DOUBLE_EQ(fillWidth(0.01, 200, 6), 6);
    EXPECT_DOUBLE_EQ(fillWidth(0.5, 200, 6), 100);
    EXPECT_DOUBLE_EQ(fillWidth(0.01, 40, 4), 4);
}

TEST(UsageDetailsDrawerRules, theTimeLineTakesRemainingThenIdleThenTheAbsenceWording) {
    const EnglishPanelStrings strings;
    AccountMeterDisplay display;
    UsageWindowDisplay window;
    window.resetLabel = "Resets 4:05 PM";
    window.percentageText = "No reading";
    // Remaining time wins even over idle. An absence text is used only if the window has no
    // percentage, so "Not signed in" is passed over in the third case; without an absence text the
    // reset label stands. An empty percentage text leaves the line empty, whatever the absence
    // text says.
    const struct {
        std::optional<std::string> remaining;
        bool idle;
        bool available;
        std::string percentage;
        std::optional<std::string> absence;
        std::string line;
    } cases[] = {
        {"2h 10m left", true, true, "58%", std::nullopt, "2h 10m left"},
        {std::nullopt, true, true, "100%", std::nullopt, "Not used since reset"},
        {std::nullopt, false, true, "58%", "Not signed in", "Resets 4:05 PM"},
        {std::nullopt, false, false, "No reading", "No usage source found", "No usage source found"},
        {std::nullopt, false, false, "No reading", std::nullopt, "Resets 4:05 PM"},
        {std::nullopt, false, false, "", "No usage source found", ""},
    };
    for (const auto& c : cases) {
        window.remainingText = c.remaining;
        window.isIdle = c.idle;
        // Only the presence of a value matters here; the 42 never shows in the line.
        window.rawPercentage = c.available ? std::optional<std::int64_t>(42) : std::nullopt;
        window.percentageText = c.percentage;
        display.absenceText = c.absence;
        EXPECT_EQ(timeLine(display, window, strings), c.line);
    }
    window.framesRemaining = true;
    EXPECT_EQ(wordKey(window), "um_details_word_left");
    window.framesRemaining = false;
    EXPECT_EQ(wordKey(window), "um_details_word_used");
}

} // namespace
} // namespace torvel
