/*
 * Pins the arithmetic and text rules behind several settings controls: slider rounding, connector
 * names, the size of a preview island, and quiet hours. The functions are called with plain values
 * and keep no state between the calls shown. The preview builds in two stages, since its scale is
 * the free strip width divided by the island width.
 */
#include "TorvelCore/SettingsUI/IslandPanelRules.h"
#include "TorvelCore/SettingsUI/NotificationsRules.h"
#include "TorvelCore/SettingsUI/PillDensityPreview.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(IslandPanelRules, slidersStoreRoundedValuesHalvesAwayFromZero) {
    struct WidthCase {
        double slider;
        std::int64_t stored;
    };
    // Widths are rounded to whole numbers and held within 50 to 150, so 49.2 becomes 50 by the
    // lower limit and 151 becomes 150 by the upper.
    for (const WidthCase& c : {WidthCase{127.6, 128}, WidthCase{100.5, 101}, WidthCase{100.4, 100}, WidthCase{49.2, 50},
                               WidthCase{151.0, 150}})
        EXPECT_EQ(IslandPanelRules::widthScaleStored(c.slider), c.stored) << c.slider;
    struct DelayCase {
        double slider;
        double stored;
    };
    // Delays are kept in tenths: 0.25 is 2.5 tenths, which rounds up to 3 and is stored as 0.3.
    for (const DelayCase& c : {DelayCase{0.04, 0.0}, DelayCase{0.25, 0.3}, DelayCase{0.96, 1.0}, DelayCase{0.2, 0.2}})
        EXPECT_DOUBLE_EQ(IslandPanelRules::delayStored(c.slider), c.stored) << c.slider;
}

TEST(IslandPanelRules, laptopPanelsAreBuiltInByTheirConnector) {
    // The prefix is compared without regard to case, and the dash may be absent. "ED" below is too
    // short to hold a prefix.
    for (const char* name : {"eDP-1", "eDP1", "LVDS-1", "DSI-1", "edp-2"}) EXPECT_TRUE(IslandPanelRules::isBuiltInConnector(name)) << name;
    for (const char* name : {"HDMI-1", "DP-2", "", "ED", "Virtual-1"}) EXPECT_FALSE(IslandPanelRules::isBuiltInConnector(name)) << name;
    EXPECT_EQ(IslandPanelRules::displayChoice(1), "screen_1");
}

TEST(PillDensityPreview, scaleFitsTheWidestIslandWithinHalfAndWhole) {
    const PillDensityPreview::Geometry notched{true, 200, 1440};
    const PillDensityPreview::Geometry flat{false, 200, 1920};
    // 200 + 72 + 8 + 126 = 406 with a notch; 200 * 0.5 = 100 is raised to the notch.
    EXPECT_DOUBLE_EQ(PillDensityPreview::islandWidth(notched, 100), 406);
    EXPECT_DOUBLE_EQ(PillDensityPreview::islandWidth(notched, 50), 406);
    // The percentage is held within 50 to 150 before use, so 30 acts as 50 and 400 acts as 150.
    EXPECT_DOUBLE_EQ(PillDensityPreview::islandWidth(notched, 30), PillDensityPreview::islandWidth(notched, 50));
    EXPECT_DOUBLE_EQ(PillDensityPreview::islandWidth(notched, 400), PillDensityPreview::islandWidth(notched, 150));
    // Without a notch the island may be narrower than it, and its tool part is 4 % of the screen.
    EXPECT_DOUBLE_EQ(PillDensityPreview::islandWidth(flat, 50), 100 + 80 + 0.04 * 1920);
    // Here 600 * 1.5 + 72 + 8 + 126 = 1106, which is cut to the cap of 620.
    EXPECT_DOUBLE_EQ(PillDensityPreview::islandWidth({true, 600, 1440}, 150), 620);
    // A narrow screen sets a lower cap, its width less margins of 40: 300 - 40 = 260 instead of
    // 406.
    EXPECT_DOUBLE_EQ(PillDensityPreview::islandWidth({true, 200, 300}, 100), 260);

    struct Case {
        double strip;
        double scale;
    };
    // The strip loses 40 before the division by 406: (243 - 40) / 406 = 0.5 and 304.5 / 406 =
    // 0.75. A strip of zero or less gives 1, and a wide one never enlarges the preview beyond 1.
    for (const Case& c : {Case{0, 1}, Case{-5, 1}, Case{243, 0.5}, Case{40 + 203, 0.5}, Case{40 + 304.5, 0.75},
                          Case{2000, 1}})
        EXPECT_DOUBLE_EQ(PillDensityPreview::scale(c.strip, notched, 100), c.scale) << c.strip;
    // A screen narrower than the margins leaves no island width to scale against.
    EXPECT_DOUBLE_EQ(PillDensityPreview::scale(400, {false, 0, 30}, 100), 1);
}

TEST(NotificationsRules, timesRoundTripAsMinutesAndReasonsKeepTheirOrder) {
    EXPECT_EQ(NotificationsRules::timeOfDay(1320), (NotificationsRules::TimeOfDay{22, 0}));
    EXPECT_EQ(NotificationsRules::timeOfDay(480), (NotificationsRules::TimeOfDay{8, 0}));
    EXPECT_EQ(NotificationsRules::minutesSinceMidnight({7, 30}), 450);

    // Returning the key as its own text lets the expected strings show which keys were looked up
    // and in what order.
    const NotificationsRules::Lookup lookup = [](std::string_view key) { return std::string(key); };
    EXPECT_EQ(NotificationsRules::quietReasonList({"screenShared", "hours"}, lookup),
              "quiet_reason_hours · quiet_reason_screen_shared");
    // The order is fixed as hours, focus, screen shared, whatever order the reasons are given in.
    EXPECT_EQ(NotificationsRules::quietReasonList({"screenShared", "focus", "hours"}, lookup),
              "quiet_reason_hours · quiet_reason_focus · quiet_reason_screen_shared");
    EXPECT_EQ(NotificationsRules::quietReasonList({}, lookup), "");
}

} // namespace
} // namespace torvel
