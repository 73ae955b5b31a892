#include "TorvelCore/Process/TTYCapturePolicy.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(TTYCapturePolicy, normalisesTerminalNamesToDevicePaths) {
    struct Case {
        std::optional<std::string> raw;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"ttys003", "/dev/ttys003"},
        {"pts/4", "/dev/pts/4"},
        {"/dev/ttys003\n", "/dev/ttys003"},
        {"  /dev/pts/0 ", "/dev/pts/0"},
        {"/dev/ttys000", "/dev/ttys000"},
        {"??", std::nullopt},
        {"?", std::nullopt},
        {" ? ", std::nullopt},
        {"   ", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
        {"tty", std::nullopt},
        {"/dev/tty", std::nullopt},
        {"/dev/tty1", "/dev/tty1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TTYCapturePolicy::normalizedTTYPath(c.raw), c.expected) << c.raw.value_or("<absent>");
    }
}

TEST(TTYCapturePolicy, ordersCandidatesWithoutInvalidOrRepeatedIds) {
    struct Case {
        std::int32_t tracked;
        std::vector<std::int32_t> ancestry;
        std::vector<std::int32_t> expected;
    };
    const Case cases[] = {
        {500, {500, 0, 420, -1, 420, 1}, {500, 420, 1}},
        {0, {300, 200}, {300, 200}},
        {-5, {}, {}},
        {7, {}, {7}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TTYCapturePolicy::orderedCandidates(c.tracked, c.ancestry), c.expected) << c.tracked;
    }
}
