/*
 * Checks the arithmetic that shares the panel's height among its parts, and the budget object that
 * holds the inputs. PanelHeightLayout is tested as plain functions over tables of numbers,
 * PanelChromeCharge as a sum, and PanelHeightBudget for when it signals, which reports it accepts
 * and what it starts with. The tables name each case, and that name is printed on failure.
 */
#include "Torvel/Panel/Height/PanelChromeCharge.h"
#include "Torvel/Panel/Height/PanelHeightBudget.h"
#include "Torvel/Panel/Height/PanelHeightLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

namespace torvel {

// Stands outside the unnamed namespace so that gtest finds it by argument-dependent lookup and
// prints readable numbers when a layout differs.
std::ostream& operator<<(std::ostream& out, const PanelHeightLayout& layout) {
    return out << "{window " << layout.window << ", plate " << layout.plateViewport << ", rest "
               << layout.restViewport << ", footer " << layout.footerViewport << ", plate ceiling "
               << layout.plateCeiling << ", footer ceiling " << layout.footerCeiling << "}";
}

namespace {

using Column = PanelHeightLayout::Column;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Each card counts 76 and at least two are counted, even for a negative number: 1 gives 2 * 76 =
// 152 and 5 gives 5 * 76 = 380.
TEST(PanelHeightLayout, cardBudgetCountsAtLeastTwoCards) {
    EXPECT_DOUBLE_EQ(PanelHeightLayout::cardBudget(-1), 152);
    EXPECT_DOUBLE_EQ(PanelHeightLayout::cardBudget(0), 152);
    EXPECT_DOUBLE_EQ(PanelHeightLayout::cardBudget(1), 152);
    EXPECT_DOUBLE_EQ(PanelHeightLayout::cardBudget(2), 152);
    EXPECT_DOUBLE_EQ(PanelHeightLayout::cardBudget(5), 380);
}

// After the top chrome and the column's fixed parts, the plate is served first, then the rest, and
// the footer takes what remains. An absent usable height lets the window grow to fit its content.
TEST(PanelHeightLayout, listSharesTheWindowOutInClaimOrder) {
    struct Case {
        const char* name;
        std::optional<double> usable;
        double topChrome;
        double cardBudget;
        double footer;
        Column column;
        // In order: window, plate, rest, footer, plate ceiling, footer ceiling. The footer ceiling
        // is 100000 when the footer gets its full height, and otherwise the height it was granted.
        PanelHeightLayout expected;
    };
    // In the first case the plate's 400 is capped at 263, so the window is 32.5 + 30 + 263 + 20 +
    // 80 + 40 = 465.5. In the squeezed case 400 - 32.5 - 30 - 200 - 20 - 10 leaves 107.5; the rest
    // takes 100 and the footer 7.5. With 300 usable only 7.5 is left, and all of it goes to the
    // rest.
    const std::vector<Case> cases{
        {"room for everything, plate capped", std::nullopt, 32.5, 380, 40, {30, 400, 20, 0, 80, false},
         {465.5, 263, 80, 40, 263, 100000}},
        {"plate held inline counts whole", std::nullopt, 32.5, 380, 40, {30, 400, 20, 0, 80, true},
         {602.5, 400, 80, 40, 263, 100000}},
        {"no usable height: at least 300", std::nullopt, 32.5, 152, 0, {}, {300, 0, 152, 0, 263, 100000}},
        {"a usable height under 300 wins", 250, 32.5, 152, 0, {}, {250, 0, 152, 0, 263, 100000}},
        {"a short window squeezes the footer", 400, 32.5, 380, 60, {30, 200, 20, 10, 100, false},
         {400, 200, 100, 7.5, 263, 7.5}},
        {"the first rest card is served before the footer", 300, 32.5, 380, 60, {30, 200, 20, 10, 100, false},
         {300, 200, 7.5, 0, 263, 0}},
        {"the plate gets what the tabs leave", 200, 32.5, 152, 0, {30, 250, 0, 0, 0, false},
         {200, 137.5, 0, 0, 137.5, 100000}},
        {"a top band taller than the window", 250, 400, 152, 40, {30, 100, 20, 10, 80, false},
         {250, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PanelHeightLayout::list(c.usable, c.topChrome, c.cardBudget, c.footer, c.column), c.expected)
            << c.name;
    }
}

// The card may take the window less the top chrome and the footer's floor: 400 - 32.5 - 24 =
// 343.5. The floor is never more than the footer itself, so a footer of 10 with a floor of 24
// leaves 400 - 32.5 - 10 = 357.5.
TEST(PanelHeightLayout, completionCardLeavesTheFooterItsFloor) {
    struct Case {
        const char* name;
        double window;
        double topChrome;
        double footer;
        double footerFloor;
        double content;
        PanelHeightLayout expected;
    };
    const std::vector<Case> cases{
        {"a tall card takes all but the floor", 400, 32.5, 40, 24, 500, {400, 0, 343.5, 24, 0, 24}},
        {"a short card leaves the footer whole", 400, 32.5, 40, 24, 100, {400, 0, 100, 40, 0, 100000}},
        {"a floor above the footer counts as the footer", 400, 32.5, 10, 24, 500, {400, 0, 357.5, 10, 0, 100000}},
        {"a top band taller than the window", 250, 400, 40, 24, 100, {250, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        PanelHeightLayout list;
        list.window = c.window;
        // A leftover plate height that must not come through: each expected layout has a plate of
        // 0.
        list.plateViewport = 99;
        EXPECT_EQ(PanelHeightLayout::completion(list, c.topChrome, c.footer, c.footerFloor, c.content), c.expected)
            << c.name;
    }
}

// The hairline is 0.5 and the usage footer adds 24: 32 + 0.5 + 24 + 40 = 96.5, or 72.5 without the
// footer. Default facts charge neither, leaving the hairline alone.
TEST(PanelHeightBudget, chromeChargeAddsTheHairlineUsageFooterAndUndoRow) {
    EXPECT_DOUBLE_EQ(PanelChromeCharge::current(32, PanelChromeCharge::StoreFacts{true}, 40), 96.5);
    EXPECT_DOUBLE_EQ(PanelChromeCharge::current(32, PanelChromeCharge::StoreFacts{false}, 40), 72.5);
    EXPECT_DOUBLE_EQ(PanelChromeCharge::current(0, PanelChromeCharge::StoreFacts{}, 0), 0.5);
}

TEST(PanelHeightBudget, settersNotifyOnlyOnChange) {
    PanelHeightBudget budget;
    int notices = 0;
    // All four signals feed one counter, so a step that fired a second signal would count 2 and
    // fail.
    for (auto signal : {&PanelHeightBudget::usableChanged, &PanelHeightBudget::topChromeChanged,
                        &PanelHeightBudget::listColumnChanged, &PanelHeightBudget::usageNaturalHeightChanged}) {
        QObject::connect(&budget, signal, [&] { ++notices; });
    }
    struct Step {
        const char* name;
        std::function<void()> write;
        bool notifies;
    };
    const Column column{30, 100, 0, 0, 76, false};
    Column heldInline = column;
    heldInline.plateHeldInline = true;
    // The steps build on each other and their order matters: "same usable" is silent only because
    // the step before stored 900. NaN never equals itself, so writing it twice notifies twice.
    const std::vector<Step> steps{
        {"usable stays absent", [&] { budget.setUsable(std::nullopt); }, false},
        {"usable appears", [&] { budget.setUsable(900); }, true},
        {"same usable", [&] { budget.setUsable(900); }, false},
        {"usable goes", [&] { budget.setUsable(std::nullopt); }, true},
        {"top chrome stays 0", [&] { budget.setTopChrome(0); }, false},
        {"top chrome", [&] { budget.setTopChrome(32.5); }, true},
        {"top chrome not a number", [&] { budget.setTopChrome(nan); }, true},
        {"top chrome not a number again", [&] { budget.setTopChrome(nan); }, true},
        {"column", [&] { budget.setListColumn(column); }, true},
        {"equal column", [&] { budget.setListColumn(column); }, false},
        {"only plateHeldInline changes", [&] { budget.setListColumn(heldInline); }, true},
        {"usage height", [&] { budget.setUsageNaturalHeight(40); }, true},
        {"same usage height", [&] { budget.setUsageNaturalHeight(40); }, false},
    };
    for (const Step& step : steps) {
        // Compares the count around this one step, so earlier notices do not matter.
        const int before = notices;
        step.write();
        EXPECT_EQ(notices - before, step.notifies ? 1 : 0) << step.name;
    }
    EXPECT_EQ(budget.listColumn(), heldInline);
}

// A height is rounded up to the next device pixel: 47.3 at scale 2 is 94.6 pixels, so 95, which is
// 47.5. A report with a bad scale or height is dropped and the stored value stays.
TEST(PanelHeightBudget, usageReportsSnapUpToDevicePixelsAndIgnoreNonsense) {
    struct Case {
        const char* name;
        double height;
        double scale;
        double expected;
    };
    // Each report starts from a stored 10.
    const std::vector<Case> cases{
        {"half pixels at scale 2", 47.3, 2, 47.5},
        {"whole pixels at scale 1", 47.3, 1, 48},
        {"already on the grid", 47.5, 2, 47.5},
        {"zero is a real report", 0, 2, 0},
        {"scale 0", 47.3, 0, 10},
        {"negative scale", 47.3, -2, 10},
        {"infinite scale", 47.3, infinity, 10},
        {"negative height", -1, 2, 10},
        {"height not a number", nan, 2, 10},
        {"infinite height", infinity, 2, 10},
        {"snapping overflows", std::numeric_limits<double>::max(), 4, 10},
    };
    for (const Case& c : cases) {
        PanelHeightBudget budget;
        // Not zero, so a dropped report, which leaves 10, differs from the accepted report of 0.
        budget.setUsageNaturalHeight(10);
        budget.reportUsageNaturalHeight(c.height, c.scale);
        EXPECT_DOUBLE_EQ(budget.usageNaturalHeight(), c.expected) << c.name;
    }
}

TEST(PanelHeightBudget, startsWithWhatItIsGiven) {
    const PanelHeightBudget empty;
    EXPECT_FALSE(empty.hasUsable());
    EXPECT_DOUBLE_EQ(empty.topChrome(), 0);
    EXPECT_EQ(empty.listColumn(), Column{});
    // The constructor takes the usable height and top chrome; the usage height still starts at 0
    // until it is set or reported.
    const PanelHeightBudget given(900, 32.5);
    EXPECT_EQ(given.usable(), std::optional<double>(900));
    EXPECT_DOUBLE_EQ(given.topChrome(), 32.5);
    EXPECT_DOUBLE_EQ(given.usageNaturalHeight(), 0);
}

} // namespace
} // namespace torvel
