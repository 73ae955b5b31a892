/*
 * Exercises the pure rules behind the advanced settings: a comma-separated approval list, height
 * rounding, a switch laid over a speed number, port entry and the uninstall failure line. Each
 * rule takes plain values and returns plain values, so no fixture or stored settings are needed.
 * Port entry keeps "nothing typed" apart from "typed wrongly" by a separate validity flag.
 */
#include "TorvelCore/SettingsUI/AdvancedSettingsRules.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using namespace AdvancedSettingsRules;

TEST(AdvancedSettingsRules, autoApproveSwitchesReadExactPiecesAndWriteThemSorted) {
    EXPECT_TRUE(autoApproves("TodoRead,,TaskGet", "TodoRead"));
    EXPECT_TRUE(autoApproves("TodoRead,,TaskGet", "TaskGet"));
    // Pieces are split at commas and not trimmed, so the second piece here is " TaskGet" with its
    // space and does not match.
    EXPECT_FALSE(autoApproves("TodoRead, TaskGet", "TaskGet"));
    EXPECT_FALSE(autoApproves("taskget", "TaskGet"));
    // Writing drops the empty piece between the two commas, and switching on a name that is
    // already there collapses its duplicates.
    EXPECT_EQ(autoApproveWritten("TodoRead,,TaskGet", "TaskList", true), "TaskGet,TaskList,TodoRead");
    EXPECT_EQ(autoApproveWritten("Bash,TaskGet", "TaskGet", false), "Bash");
    EXPECT_EQ(autoApproveWritten("TaskGet,TaskGet,", "TaskGet", true), "TaskGet");
    EXPECT_EQ(autoApproveWritten("", "TaskGet", false), "");
}

TEST(AdvancedSettingsRules, roundsHeightsHalfAwayFromZero) {
    EXPECT_EQ(roundedHeight(37.4), 37);
    EXPECT_EQ(roundedHeight(37.5), 38);
    EXPECT_EQ(roundedHeight(15.0), 15);
}

TEST(AdvancedSettingsRules, mascotSwitchReadsAnyPositiveSpeedAsOn) {
    EXPECT_TRUE(animatesMascots(50));
    EXPECT_TRUE(animatesMascots(100));
    EXPECT_FALSE(animatesMascots(0));
    EXPECT_FALSE(animatesMascots(-3));
    EXPECT_EQ(mascotSpeed(false), 0);
    EXPECT_EQ(mascotSpeed(true), 100);
}

TEST(AdvancedSettingsRules, readsOnlyWholePortsInRange) {
    struct Case {
        const char* typed;
        PortEntry entry;
    };
    const PortEntry none{.valid = true, .port = std::nullopt};
    const PortEntry refused{.valid = false, .port = std::nullopt};
    const auto port = [](int number) { return PortEntry{.valid = true, .port = number}; };
    // Outer spaces and one plus sign are accepted. 4294967318 is 2^32 + 22, which would wrap to a
    // valid 22 if it were narrowed to 32 bits before the range check.
    const Case cases[] = {
        {"", none},
        {"   ", none},
        {" 2222 ", port(2222)},
        {"+22", port(22)},
        {"65535", port(65535)},
        {"1", port(1)},
        {"2 2", refused},
        {"0", refused},
        {"-22", refused},
        {"70000", refused},
        {"4294967318", refused},
        {"22a", refused},
        {"+", refused},
        {"++22", refused},
    };
    for (const Case& c : cases) EXPECT_EQ(readPort(c.typed), c.entry) << '"' << c.typed << '"';
}

TEST(AdvancedSettingsRules, uninstallLeftoversShareOneLine) {
    EXPECT_EQ(uninstallFailureLine({}), "");
    EXPECT_EQ(uninstallFailureLine({{"Claude Code", "settings.json is not valid JSON."}, {"Gemini", "Could not write."}}),
              "Claude Code: settings.json is not valid JSON. Gemini: Could not write.");
}

} // namespace
} // namespace torvel
