/*
 * Checks what a usage window's block in the picker says and looks like: its spoken value and
 * identifiers, which block the pointer is over, the style of its text lines, and the capitals of
 * the plan badge. Most of it is tables of plain values passed to functions that keep no state. The
 * exception is Pointer, which remembers one window and whose result depends on the order of enter
 * and leave.
 */
#include "TorvelCore/UsagePicker/UsageAccountBlock.h"
#include "TorvelCore/UsagePicker/UsagePlanBadge.h"
#include "TorvelCore/UsagePicker/UsageWindowReadingStyle.h"

#include "TorvelCore/Panel/EnglishPanelStrings.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

const EnglishPanelStrings strings;

// Whether there is a reading is told by raw, not by the text: the rows without one still carry a
// dash in compactText. fullName is fixed because spokenLabel is the one check here that depends on
// it.
UsageWindowDisplay window(std::optional<std::int64_t> raw, std::string compact, std::string reset) {
    UsageWindowDisplay display;
    display.rawPercentage = raw;
    display.compactText = std::move(compact);
    display.resetLabel = std::move(reset);
    display.fullName = "5-hour limit";
    return display;
}

// With a raw percentage the figure is spoken, without one the reset line is, and the fold word
// follows after a comma. An empty part drops its comma too, leaving just "expanded". A reading
// whose figure is empty does not fall back to the reset line: raw 3 with "Resets 14:00" speaks
// only "collapsed".
TEST(UsageAccountBlock, speaksItsFigureOrWhyThereIsNoneThenTheFoldWord) {
    const struct {
        const char* name;
        UsageWindowDisplay window;
        bool open;
        std::string value;
    } cases[] = {
        {"a reading, closed", window(42, "58% left", "Resets 14:00"), false, "58% left, collapsed"},
        {"a reading, open", window(42, "58% left", "Resets 14:00"), true, "58% left, expanded"},
        {"no reading speaks its reset line", window(std::nullopt, "\u2014", "No reading"), false, "No reading, collapsed"},
        {"nothing to say", window(std::nullopt, "\u2014", ""), true, "expanded"},
        {"an empty figure", window(3, "", "Resets 14:00"), false, "collapsed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UsageAccountBlock::spokenValue(c.window, c.open, strings), c.value) << c.name;
    }
    EXPECT_EQ(UsageAccountBlock::spokenLabel(window(1, "", ""), strings), "5-hour limit details");
    EXPECT_EQ(UsageAccountBlock::focusValue(UsageWindowKind::fiveHour), "usage-block-fiveHour");
    EXPECT_EQ(UsageAccountBlock::focusValue(UsageWindowKind::week), "usage-block-week");
    // Unlike focusValue, which names just the window, the identifier also contains the id passed
    // in, so the same window under two ids gets two identifiers.
    EXPECT_EQ(UsageAccountBlock::identifier("abc", UsageWindowKind::week), "usage-block-abc-week");
}

TEST(UsageAccountBlock, aLateLeaveOfTheBlockLeftBehindKeepsThePointerOnTheNewOne) {
    UsageAccountBlock::Pointer pointer;
    pointer.enter(UsageWindowKind::fiveHour);
    EXPECT_TRUE(pointer.hovered(UsageWindowKind::fiveHour, false));
    EXPECT_FALSE(pointer.hovered(UsageWindowKind::fiveHour, true)) << "an open block never looks hovered";
    pointer.enter(UsageWindowKind::week);
    // When the pointer moves between neighbours, the enter of the new block can arrive before the
    // leave of the old one. leave therefore clears the pointer only if it still rests on the
    // window named: here it is on week, so the leave of fiveHour does nothing, and the later leave
    // of week clears it.
    pointer.leave(UsageWindowKind::fiveHour);
    EXPECT_EQ(pointer.over, UsageWindowKind::week);
    EXPECT_FALSE(pointer.hovered(UsageWindowKind::fiveHour, false));
    pointer.leave(UsageWindowKind::week);
    EXPECT_EQ(pointer.over, std::nullopt);
}

// A fresh panel figure is drawn at 0.9 while caption and reset line are at 1. Staleness takes all
// three to 0.8, and a hot window lifts just the figure back to 0.9. Increased contrast overrides
// both and gives 1 throughout, as the settings palettes do whether stale or not.
TEST(UsageWindowReadingStyle, fadesOnlyAStalePanelReadingAndKeepsAHotFigureStrong) {
    using UsageWindowReadingStyle::Line;
    const struct {
        const char* name;
        UsageRingPalette palette;
        bool increasedContrast, stale, hot;
        double caption, figure, reset;
    } cases[] = {
        {"panel, fresh", UsageRingPalette::panel, false, false, false, 1, 0.9, 1},
        {"panel, stale", UsageRingPalette::panel, false, true, false, 0.8, 0.8, 0.8},
        {"panel, stale and hot", UsageRingPalette::panel, false, true, true, 0.8, 0.9, 0.8},
        {"panel, increased contrast", UsageRingPalette::panel, true, true, false, 1, 1, 1},
        {"settings dark, stale", UsageRingPalette::settingsDark, false, true, false, 1, 1, 1},
        {"settings light, stale", UsageRingPalette::settingsLight, false, true, true, 1, 1, 1},
    };
    for (const auto& c : cases) {
        const auto opacity = [&](Line line) {
            return UsageWindowReadingStyle::style(line, c.palette, c.increasedContrast, c.stale, c.hot).opacity;
        };
        EXPECT_DOUBLE_EQ(opacity(Line::caption), c.caption) << c.name;
        EXPECT_DOUBLE_EQ(opacity(Line::figure), c.figure) << c.name;
        EXPECT_DOUBLE_EQ(opacity(Line::reset), c.reset) << c.name;
    }
}

// In the expected styles the first value is true for the panel and false for the settings
// palettes, and the third is true for the figure line alone. The reset line takes the colour of
// the palette's figures, not that of its caption. All rows are fresh, not hot and at normal
// contrast, so the last value is the opacity before any fading.
TEST(UsageWindowReadingStyle, setsEachPaletteInItsOwnFontAndColours) {
    using UsageWindowReadingStyle::Line;
    using UsageWindowReadingStyle::LineStyle;
    const struct {
        UsageRingPalette palette;
        Line line;
        LineStyle style;
    } cases[] = {
        {UsageRingPalette::panel, Line::caption, {true, 11, false, TorvelTheme::textSecondary, 1}},
        {UsageRingPalette::panel, Line::figure, {true, 10, true, TorvelTheme::textPrimary, 0.9}},
        {UsageRingPalette::panel, Line::reset, {true, 11, false, TorvelTheme::textPrimary, 1}},
        {UsageRingPalette::settingsDark, Line::caption, {false, 11, false, TorvelTheme::usageSettingsCaptionDark, 1}},
        {UsageRingPalette::settingsDark, Line::figure, {false, 10, true, TorvelTheme::usageSettingsNumberDark, 1}},
        {UsageRingPalette::settingsLight, Line::caption, {false, 11, false, TorvelTheme::usageSettingsCaptionLight, 1}},
        {UsageRingPalette::settingsLight, Line::reset, {false, 11, false, TorvelTheme::usageSettingsNumberLight, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UsageWindowReadingStyle::style(c.line, c.palette, false, false, false), c.style)
            << static_cast<int>(c.palette) << "/" << static_cast<int>(c.line);
    }
    // The two labels differ, so a caption taken from the wrong field for its palette would show.
    UsageWindowDisplay display;
    display.panelLabel = "5 hours · used";
    display.settingsLabel = "5-hour limit · used";
    EXPECT_EQ(UsageWindowReadingStyle::caption(display, UsageRingPalette::panel), "5 hours · used");
    EXPECT_EQ(UsageWindowReadingStyle::caption(display, UsageRingPalette::settingsDark), "5-hour limit · used");
}

// "straße" becomes "STRASSE", one letter longer, so the badge needs full Unicode case mapping and
// not a swap of one character for another. "icon" has to give a plain I, where Turkish rules would
// give a dotted capital.
TEST(UsagePlanBadge, capitalisesByTheNeutralRulesWhateverTheLanguage) {
    const struct {
        std::string plan, badge;
    } cases[] = {{"max", "MAX"}, {"Pro 5x", "PRO 5X"}, {"straße", "STRASSE"}, {"icon", "ICON"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(UsagePlanBadge::text(c.plan), c.badge) << c.plan;
}

} // namespace
} // namespace torvel
