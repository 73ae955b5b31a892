#include "TorvelCore/Support/DecimalText.h"

#include <gtest/gtest.h>

#include <string>

using namespace torvel;

TEST(DecimalText, writesTheShortestRoundTripInPositionalFormWithAFraction) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {3, "3.0"},
        {1.5, "1.5"},
        {0, "0.0"},
        {-2.25, "-2.25"},
        {0.1, "0.1"},
        {1700000000, "1700000000.0"},  // not "1.7e+09"
        {1700000000.123456, "1700000000.123456"},
        {1e20, "100000000000000000000.0"},
        {0.00001, "0.00001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecimalText::shortestPositional(c.value), c.text) << c.text;
        EXPECT_EQ(std::stod(DecimalText::shortestPositional(c.value)), c.value) << c.text;
    }
}
