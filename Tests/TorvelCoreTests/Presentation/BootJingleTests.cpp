/*
 * Pins the table of boot jingles and the fallback for a stored choice. The first test walks a
 * literal table beside BootJingles::allCases, so it fixes the order, raw value, file name and
 * localisation key of each jingle together. The second feeds stored strings to resolve, which
 * turns an absent or inexact value into sunrise.
 */
#include "TorvelCore/Presentation/BootJingle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace torvel {
namespace {

TEST(BootJingle, listsFiveJinglesWithTheirFilesAndKeys) {
    struct Row {
        BootJingle jingle;
        const char* raw;
        const char* file;
        const char* key;
    };
    // A file name cannot be built from the raw value: classic plays 8bit_boot, while the other
    // rows follow the boot_ pattern.
    const std::vector<Row> rows{
        {BootJingle::classic, "classic", "8bit_boot", "boot_jingle_classic"},
        {BootJingle::sunrise, "sunrise", "boot_sunrise", "boot_jingle_sunrise"},
        {BootJingle::island, "island", "boot_island", "boot_jingle_island"},
        {BootJingle::torvel, "torvel", "boot_torvel", "boot_jingle_torvel"},
        {BootJingle::desk, "desk", "boot_desk", "boot_jingle_desk"},
    };
    // This has to stop the test on failure, because the loop indexes allCases by row number and
    // would read past the end of a shorter list.
    ASSERT_EQ(BootJingles::allCases.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(BootJingles::allCases[i], row.jingle) << row.raw;
        EXPECT_EQ(rawValue(row.jingle), row.raw);
        EXPECT_EQ(fromRaw<BootJingle>(row.raw), row.jingle);
        EXPECT_EQ(BootJingles::fileName(row.jingle), row.file);
        EXPECT_EQ(BootJingles::l10nKey(row.jingle), row.key);
    }
}

TEST(BootJingle, resolvesAnythingUnknownToSunrise) {
    struct Case {
        std::optional<std::string> stored;
        BootJingle expected;
    };
    const std::vector<Case> cases{
        {std::nullopt, BootJingle::sunrise},      {std::string(""), BootJingle::sunrise},
        {std::string("Sunrise"), BootJingle::sunrise}, {std::string("DESK"), BootJingle::sunrise},
        {std::string(" desk"), BootJingle::sunrise},   {std::string("chime"), BootJingle::sunrise},
        {std::string("desk"), BootJingle::desk},       {std::string("classic"), BootJingle::classic},
        {std::string("torvel"), BootJingle::torvel},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BootJingles::resolve(c.stored), c.expected) << c.stored.value_or("<none>");
    }
    // The fallback is not part of fromRaw: the same "Sunrise" that resolve maps to sunrise gives
    // nullopt here.
    EXPECT_EQ(fromRaw<BootJingle>("Sunrise"), std::nullopt);
}

} // namespace
} // namespace torvel
