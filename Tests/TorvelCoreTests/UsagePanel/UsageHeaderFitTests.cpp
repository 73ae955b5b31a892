#include "TorvelCore/UsagePanel/UsageHeaderFit.h"

#include "FixedTextMeasurer.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using Meters = UsageHeaderFit::Meters;

// "Turn on" rounds up to 31, so the offer needs a room of 47; the captions round up to 10 each,
// so the bars take room − 36 for two. The regular picker takes 40 of the budget and the edge and
// spacing 8 more: room = budget − 48 (compact: − 46).
class UsageHeaderFitTest : public ::testing::Test {
protected:
    UsageHeaderFitTest() {
        measurer.widths = {{"Turn on", 30.2}, {"5h", 9.5}, {"7d", 9.1}, {"Resets 4:05 PM", 60}};
        display.fiveHourWindow.resetLabel = "Resets 4:05 PM";
    }
    Meters choose(double budget, const AccountMeterDisplay* main, bool offersTurnOn, bool compact = false) const {
        return UsageHeaderFit::choose(budget, compact, main, offersTurnOn, strings, measurer).meters;
    }
    EnglishPanelStrings strings;
    FixedTextMeasurer measurer;
    AccountMeterDisplay display;
};

TEST_F(UsageHeaderFitTest, theOfferNeedsRoomForItsWordAndPaddingWhenThereIsNoMainAccount) {
    EXPECT_EQ(choose(95, nullptr, true), Meters::offer());
    EXPECT_EQ(choose(94, nullptr, true), Meters::none());
    EXPECT_EQ(choose(500, nullptr, false), Meters::none()) << "nothing to show without an offer or an account";
    EXPECT_EQ(measurer.lastFace, (TextFace{10, "medium", false}));
}

TEST_F(UsageHeaderFitTest, barsAreHalfTheRoomLeftRoundedDownWithinSixteenAndForty) {
    const struct {
        double budget;
        bool compact;
        Meters meters;
    } cases[] = {
        {116, false, Meters::bars(16)},  // 32 left for two bars
        {115, false, Meters::none()},    // 31: 15.5 rounds down below 16
        {117, false, Meters::bars(16)},  // 33: 16.5 rounds down
        {200, false, Meters::bars(40)},  // 116 would give 58
        {1000, false, Meters::bars(40)},
        {114, true, Meters::bars(16)},   // compact leaves 2 points more
        {114, false, Meters::none()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(choose(c.budget, &display, false, c.compact), c.meters) << c.budget << (c.compact ? " compact" : "");
        EXPECT_EQ(choose(c.budget, &display, true, c.compact), c.meters) << "a reading wins over the offer";
    }
}

TEST_F(UsageHeaderFitTest, anAwaitedReadingIsQuietAndAWithheldOneOffersOrShowsItsResetLine) {
    AccountMeterDisplay awaited = display;
    awaited.isWithheld = true;
    awaited.isAwaiting = true;
    for (const double budget : {0.0, 95.0, 1000.0}) {
        EXPECT_EQ(choose(budget, &awaited, true), Meters::quiet()) << budget;
        EXPECT_EQ(choose(budget, &awaited, false), Meters::quiet()) << budget;
    }

    AccountMeterDisplay withheld = display;
    withheld.isWithheld = true;
    EXPECT_EQ(choose(1000, &withheld, true), Meters::offer()) << "never its state while the offer may be made";
    EXPECT_EQ(choose(94, &withheld, true), Meters::none());
    EXPECT_EQ(choose(108, &withheld, false), Meters::state()) << "the reset line fits the room of 60 exactly";
    EXPECT_EQ(choose(107, &withheld, false), Meters::none());
}

} // namespace
} // namespace torvel
