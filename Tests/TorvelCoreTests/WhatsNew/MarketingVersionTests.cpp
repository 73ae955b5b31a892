/*
 * Pins how version text is parsed, compared, hashed and grouped into families.
 * MarketingVersion::make returns an optional, so text that is no version gives an empty result
 * instead of an error. Parsed components lose their trailing zeros while the description keeps the
 * trimmed text, and the later tests build on that split: comparison and hash see only the numbers,
 * and the description still tells "1.2" from "1.2.0".
 */
#include "TorvelCore/WhatsNew/MarketingVersion.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvel {
namespace {

TEST(MarketingVersion, parsesDottedDigitsAfterTrimmingWhiteSpace) {
    struct Case {
        std::string text;
        std::optional<std::vector<std::int64_t>> components;  // none: not a version
        std::string description;
    };
    // Line breaks are not trimmed, unlike spaces and tabs, so "2.1\n" is refused. At least one
    // component is left when zeros are dropped: "0.0.0" gives {0}. The largest std::int64_t
    // parses, and one more is refused rather than wrapped.
    const std::vector<Case> cases{
        {"2.1", std::vector<std::int64_t>{2, 1}, "2.1"},
        {"  2.1\t", std::vector<std::int64_t>{2, 1}, "2.1"},
        {"\u00A02.1\u2003", std::vector<std::int64_t>{2, 1}, "2.1"},  // Unicode space separators
        {"1.2.0", std::vector<std::int64_t>{1, 2}, "1.2.0"},
        {"2.0.0", std::vector<std::int64_t>{2}, "2.0.0"},
        {"0.0.0", std::vector<std::int64_t>{0}, "0.0.0"},
        {"01.2", std::vector<std::int64_t>{1, 2}, "01.2"},
        {"1.0.3", std::vector<std::int64_t>{1, 0, 3}, "1.0.3"},
        {"9223372036854775807", std::vector<std::int64_t>{9223372036854775807}, "9223372036854775807"},
        {"2.1\n", std::nullopt, ""},
        {"\n2.1", std::nullopt, ""},
        {"v2.1", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"   ", std::nullopt, ""},
        {".", std::nullopt, ""},
        {"1..2", std::nullopt, ""},
        {".1", std::nullopt, ""},
        {"1.2.", std::nullopt, ""},
        {"+1.2", std::nullopt, ""},
        {"-1.2", std::nullopt, ""},
        {"1. 2", std::nullopt, ""},
        {"1.2-beta", std::nullopt, ""},
        {"\u0661.2", std::nullopt, ""},  // a digit of another script
        {"9223372036854775808", std::nullopt, ""},
        {"1.99999999999999999999", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const auto version = MarketingVersion::make(c.text);
        // Stops at the first disagreement, so below here both optionals are filled or both are
        // empty.
        ASSERT_EQ(version.has_value(), c.components.has_value()) << "'" << c.text << "'";
        if (!version) continue;
        EXPECT_EQ(version->components(), *c.components) << c.text;
        EXPECT_EQ(version->description(), c.description) << c.text;
    }
}

TEST(MarketingVersion, ordersComponentsNumericallyWithMissingOnesAsZero) {
    struct Case {
        const char* smaller;
        const char* larger;
    };
    // As text "1.9" would sort after "1.10"; as numbers 9 < 10. For "1.2" against "1.2.1" the
    // absent third component counts as 0, and 0 < 1.
    const std::vector<Case> cases{
        {"1.9", "1.10"}, {"1.2", "1.2.1"}, {"1.99", "2"}, {"0.9.9", "1"}, {"1.2.0", "1.2.0.1"}, {"0", "0.0.1"},
    };
    for (const Case& c : cases) {
        // Dereferenced unchecked, so each text in this table has to parse.
        const auto smaller = *MarketingVersion::make(c.smaller);
        const auto larger = *MarketingVersion::make(c.larger);
        EXPECT_TRUE(smaller < larger) << c.smaller << " < " << c.larger;
        EXPECT_FALSE(larger < smaller) << c.larger << " < " << c.smaller;
        EXPECT_TRUE(larger >= smaller) << c.larger << " >= " << c.smaller;
        EXPECT_NE(smaller, larger);
    }
}

TEST(MarketingVersion, trailingZerosMakeNoDifferenceToEqualityOrHash) {
    const auto short_ = *MarketingVersion::make("1.2");
    const auto long_ = *MarketingVersion::make("1.2.0");
    EXPECT_EQ(short_, long_);
    EXPECT_FALSE(short_ < long_);
    EXPECT_FALSE(long_ < short_);
    // Equal values need equal hashes, or an unordered container could hold 1.2 and 1.2.0 as two
    // keys.
    EXPECT_EQ(std::hash<MarketingVersion>{}(short_), std::hash<MarketingVersion>{}(long_));
    EXPECT_NE(short_.description(), long_.description());
}

TEST(MarketingVersion, familyIsTheMajorAndMinorLine) {
    struct Case {
        const char* text;
        std::array<std::int64_t, 2> family;
    };
    // A missing minor number is filled with 0, so "3" gives {3, 0}; later components are dropped,
    // so "2.0.1" gives {2, 0}.
    const std::vector<Case> cases{{"3", {3, 0}}, {"2.0.1", {2, 0}}, {"1.3.5", {1, 3}}, {"4.0", {4, 0}}};
    for (const Case& c : cases) EXPECT_EQ(MarketingVersion::make(c.text)->family(), c.family) << c.text;
}

} // namespace
} // namespace torvel
