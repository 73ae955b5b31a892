/*
 * Tests pickers that show one choice over settings stored in another shape. The haptic and
 * conversation pickers each fold a pair of keys into one level or mode, and write the pair back
 * when the user chooses. The cleanup picker keeps a stored timeout selectable even if it is not
 * among the standard ones, and words each timeout for display. Reading accepts odd stored values,
 * while conversion from raw values is strict.
 */
#include "TorvelCore/SettingsUI/CleanupPickers.h"
#include "TorvelCore/SettingsUI/FusedPickers.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace torvel {
namespace {

struct FusedPickersFixture : ::testing::Test {
    testing::TemporaryFolder folder{"torvel-fused-pickers"};
    std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(folder.path() + "/settings.json");

    // A missing key and a value of another type both give nullopt, so comparing with false also
    // proves that a flag was really written.
    std::optional<bool> storedBool(const char* key) const {
        const auto value = defaults->objectForKey(key);
        if (!value || !value->as<bool>()) return std::nullopt;
        return *value->as<bool>();
    }
    std::optional<std::int64_t> storedInteger(const char* key) const {
        const auto value = defaults->objectForKey(key);
        if (!value || !value->as<std::int64_t>()) return std::nullopt;
        return *value->as<std::int64_t>();
    }
};

TEST(HapticPicker, derivesOneLevelFromAnyStoredPair) {
    using HapticPicker::Level;
    struct Case {
        bool on;
        std::int64_t intensity;
        Level shown;
    };
    // Off ignores the intensity. When on, values outside the range are pulled to the nearest
    // level: -4 and 0 show as light, 7 as strong.
    for (const Case& c : {Case{false, 3, Level::off}, Case{false, 1, Level::off}, Case{true, -4, Level::light},
                          Case{true, 0, Level::light}, Case{true, 1, Level::light}, Case{true, 2, Level::medium},
                          Case{true, 3, Level::strong}, Case{true, 7, Level::strong}})
        EXPECT_EQ(HapticPicker::selection(c.on, c.intensity), c.shown) << c.on << ' ' << c.intensity;
    EXPECT_EQ(HapticPicker::levelFromRaw(3), Level::strong);
    // Unlike the selection above, a raw value is not pulled into range: 4 gives no level at all.
    EXPECT_FALSE(HapticPicker::levelFromRaw(4));
    EXPECT_FALSE(HapticPicker::levelFromRaw(-1));
}

TEST_F(FusedPickersFixture, hapticChoicesWriteBothKeysExceptOffWhichKeepsTheIntensity) {
    // Starts at 3 so that the check after choosing off can show that the user's strength survives
    // for the next time.
    defaults->set(std::int64_t{3}, "hapticIntensity");
    HapticPicker::choose(HapticPicker::Level::off, *defaults);
    EXPECT_EQ(storedBool("hapticOnHover"), false);
    EXPECT_EQ(storedInteger("hapticIntensity"), 3);

    // A stored 0 already shows as light, but choosing light writes a proper 1.
    defaults->set(std::int64_t{0}, "hapticIntensity");
    HapticPicker::choose(HapticPicker::Level::light, *defaults);
    EXPECT_EQ(storedBool("hapticOnHover"), true);
    EXPECT_EQ(storedInteger("hapticIntensity"), 1);
    HapticPicker::choose(HapticPicker::Level::medium, *defaults);
    EXPECT_EQ(storedInteger("hapticIntensity"), 2);
}

TEST_F(FusedPickersFixture, conversationModesReadAndWriteTheirPairOfKeys) {
    using ConversationPreviewModePicker::Mode;
    // With the first flag off, the hover flag has no say in the mode.
    EXPECT_EQ(ConversationPreviewModePicker::selection(false, true), Mode::off);
    EXPECT_EQ(ConversationPreviewModePicker::selection(true, false), Mode::arrow);
    EXPECT_EQ(ConversationPreviewModePicker::selection(true, true), Mode::arrowOrHover);
    EXPECT_EQ(ConversationPreviewModePicker::fromRaw("arrowOrHover"), Mode::arrowOrHover);
    EXPECT_FALSE(ConversationPreviewModePicker::fromRaw("Arrow"));

    // Hover is set beforehand to show that choosing off leaves it alone, while choosing arrow
    // afterwards clears it.
    defaults->set(true, "conversationWellHover");
    ConversationPreviewModePicker::write(Mode::off, *defaults);
    EXPECT_EQ(storedBool("conversationWellEnabled"), false);
    EXPECT_EQ(storedBool("conversationWellHover"), true);
    ConversationPreviewModePicker::write(Mode::arrow, *defaults);
    EXPECT_EQ(storedBool("conversationWellEnabled"), true);
    EXPECT_EQ(storedBool("conversationWellHover"), false);
    ConversationPreviewModePicker::write(Mode::arrowOrHover, *defaults);
    EXPECT_EQ(storedBool("conversationWellHover"), true);
}

TEST(CleanupPickers, addsAnUnlistedNonNegativeTimeoutLast) {
    const std::vector<std::int64_t> standard(CleanupPickers::standardTimeouts.begin(), CleanupPickers::standardTimeouts.end());
    EXPECT_EQ(CleanupPickers::options(360), standard);
    EXPECT_EQ(CleanupPickers::options(0), standard);
    EXPECT_EQ(CleanupPickers::options(-1), standard);
    std::vector<std::int64_t> with45 = standard;
    // 45 goes to the end of the list and is not sorted in among the standard values.
    with45.push_back(45);
    EXPECT_EQ(CleanupPickers::options(45), with45);
}

TEST(CleanupPickers, labelsFixedTimeoutsByKeyAndOthersInMinutesOrWholeHours) {
    // Returns unit patterns with a %@ placeholder and wraps other keys in angle brackets, so a
    // label shows whether it came from a fixed key or from a number.
    const CleanupPickers::Lookup lookup = [](std::string_view key) {
        if (key == "unit_minutes") return std::string("%@ min");
        if (key == "unit_hours") return std::string("%@ h");
        return "<" + std::string(key) + ">";
    };
    struct Case {
        std::int64_t minutes;
        const char* label;
    };
    // 60 and 2880 have keys of their own. Otherwise whole hours are divided out, 1500 / 60 giving
    // 25 h, and 90 stays in minutes because it is not a multiple of 60.
    for (const Case& c : {Case{0, "<no_cleanup>"}, Case{60, "<1_hour>"}, Case{2880, "<48_hours>"}, Case{45, "45 min"},
                          Case{90, "90 min"}, Case{180, "3 h"}, Case{1500, "25 h"}, Case{14400, "240 h"},
                          Case{-1, "-1 min"}})
        EXPECT_EQ(CleanupPickers::idleLabel(c.minutes, lookup), c.label) << c.minutes;
}

} // namespace
} // namespace torvel
