/*
 * Pins down how a JSON value is held as an AnyCodableLike and how a request id is read from one.
 * Parsed text goes through `from`, which keeps booleans, integers and doubles as separate kinds.
 * Equality respects the kind, while asInt and asDouble convert between the two number kinds.
 * CodexRequestID::decode is looser than those accessors, as it takes booleans too.
 */
#include "TorvelCore/CodexRPC/AnyCodableLike.h"
#include "TorvelCore/CodexRPC/CodexRequestID.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

using namespace torvel;

namespace {

AnyCodableLike parsed(const char* text) { return AnyCodableLike::from(JSON::parse(text)); }

} // namespace

TEST(AnyCodableLike, takesEachJSONKindAsItsOwnCase) {
    EXPECT_EQ(parsed("true"), AnyCodableLike(true));
    EXPECT_EQ(parsed("1"), AnyCodableLike(1));
    EXPECT_EQ(parsed("1.0"), AnyCodableLike(1.0));
    EXPECT_EQ(parsed("1e2"), AnyCodableLike(100.0));
    EXPECT_EQ(parsed("null"), AnyCodableLike());
    EXPECT_EQ(parsed("\"a\""), AnyCodableLike("a"));
    EXPECT_EQ(AnyCodableLike::from(nullptr), AnyCodableLike());
    // Past the signed range a whole number is kept as a double, never wrapped.
    EXPECT_EQ(parsed("18446744073709551615"), AnyCodableLike(18446744073709551615.0));
    EXPECT_EQ(parsed("[1,{\"k\":[false]}]"),
              AnyCodableLike(AnyCodableLike::Array{1, AnyCodableLike::Object{{"k", AnyCodableLike::Array{false}}}}));

    // The stored kind is part of equality, so an integer 1 and a double 1.0 differ although
    // asDouble reads both as 1.0.
    EXPECT_NE(AnyCodableLike(1), AnyCodableLike(1.0));
    EXPECT_NE(AnyCodableLike(true), AnyCodableLike(1));
    EXPECT_NE(AnyCodableLike(std::nan("")), AnyCodableLike(std::nan("")));
}

TEST(AnyCodableLike, accessorsYieldOnlyTheirOwnKinds) {
    struct Case {
        AnyCodableLike value;
        std::optional<std::int64_t> asInt;
        std::optional<double> asDouble;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // asInt cuts towards zero, so -3.9 gives -3 and -0.5 gives 0. The lowest int64 is exact as a
    // double and converts; 9223372036854775808.0 is one past the highest and gives nothing.
    const std::vector<Case> cases = {
        {AnyCodableLike(9.99), 9, 9.99},
        {AnyCodableLike(-3.9), -3, -3.9},
        {AnyCodableLike(-0.5), 0, -0.5},
        {AnyCodableLike(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min(), -9223372036854775808.0},
        {AnyCodableLike(9223372036854775808.0), std::nullopt, 9223372036854775808.0},
        {AnyCodableLike(1e19), std::nullopt, 1e19},
        {AnyCodableLike(infinity), std::nullopt, infinity},
        {AnyCodableLike(2), 2, 2.0},
        {AnyCodableLike(true), std::nullopt, std::nullopt},
        {AnyCodableLike("3"), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asDouble(), c.asDouble);
    }
    // NaN stays out of the table because it is unequal even to itself, so the asDouble comparison
    // there could not hold.
    EXPECT_EQ(AnyCodableLike(std::nan("")).asInt(), std::nullopt);
    EXPECT_EQ(AnyCodableLike(1).asBool(), std::nullopt);
    EXPECT_EQ(AnyCodableLike(1).asString(), std::nullopt);
    EXPECT_EQ(AnyCodableLike("x").asBool(), std::nullopt);
    EXPECT_EQ(AnyCodableLike(AnyCodableLike::Array{}).asObject(), nullptr);
    EXPECT_EQ(parsed("{\"a\":{\"b\":2}}").member("a")->member("b")->asInt(), 2);
    EXPECT_EQ(parsed("[1]").member("a"), nullptr);
}

TEST(CodexRequestID, decodesNumbersAndTextsAndKeepsTheirFormsApart) {
    struct Case {
        std::optional<AnyCodableLike> value;
        std::optional<CodexRequestID> id;
    };
    // A boolean decodes as 1 or 0 here, though asInt yields nothing for it, so decode cannot rest
    // on asInt alone.
    const std::vector<Case> cases = {
        {AnyCodableLike(5), CodexRequestID::integer(5)},
        {AnyCodableLike(1.9), CodexRequestID::integer(1)},
        {AnyCodableLike(true), CodexRequestID::integer(1)},
        {AnyCodableLike(false), CodexRequestID::integer(0)},
        {AnyCodableLike("7"), CodexRequestID::text("7")},
        {AnyCodableLike(), std::nullopt},
        {AnyCodableLike(AnyCodableLike::Array{1}), std::nullopt},
        {AnyCodableLike(AnyCodableLike::Object{}), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    // An empty optional becomes a null pointer, the case of an id that is absent. It decodes to
    // nothing, as does an explicit JSON null.
    for (const auto& c : cases) EXPECT_EQ(CodexRequestID::decode(c.value ? &*c.value : nullptr), c.id);

    EXPECT_NE(CodexRequestID::integer(1), CodexRequestID::text("1"));
    const std::unordered_set<CodexRequestID> keys = {CodexRequestID::integer(1), CodexRequestID::text("1")};
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(CodexRequestID::text("a").jsonValue(), AnyCodableLike("a"));
    EXPECT_EQ(CodexRequestID::integer(3).jsonValue(), AnyCodableLike(3));
}
