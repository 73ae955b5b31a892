/*
 * Checks when two parsed JSON values count as equal under the platform's rules, which differ from
 * a strict comparison by type. A table covers equalValues for scalars, arrays and nested objects,
 * and a second test covers equal, which accepts only a pair of objects. Both start from JSON text,
 * apart from one binary value built directly.
 */
#include "TorvelCore/Status/DarwinJSONEquality.h"

#include <gtest/gtest.h>

#include <string>

using namespace torvel;

TEST(DarwinJSONEquality, comparesValuesAsThePlatformReaderDelivers) {
    struct Case { const char* a; const char* b; bool equal; };
    // Booleans equal the numbers 1 and 0 but never a string, and null equals only null. Key order
    // in objects does not matter, while array order does. Of the large integers, 9007199254740993
    // is 2^53 + 1, which a double rounds to 2^53, so it equals its neighbour.
    const Case cases[] = {
        {"true", "1", true},
        {"true", "1.0", true},
        {"false", "0", true},
        {"true", "false", false},
        {"true", "\"true\"", false},
        {"1", "\"1\"", false},
        {"1", "1.0", true},
        {"-0.0", "0", true},
        {"1.5", "1.5", true},
        {"2", "3", false},
        // Beyond double precision the difference is lost, as in the platform's numbers.
        {"9007199254740993", "9007199254740992", true},
        {"18446744073709551615", "18446744073709551614", true},
        {"null", "null", true},
        {"null", "0", false},
        {"null", "false", false},
        {"null", "\"\"", false},
        {"null", "{}", false},
        {"{}", "{}", true},
        {"[]", "[]", true},
        {"{}", "[]", false},
        {"[]", "{}", false},
        {"[]", "0", false},
        {"\"abc\"", "\"abc\"", true},
        {"\"abc\"", "\"ABC\"", false},
        {"\"\\u00e9\"", "\"e\\u0301\"", false},  // no normalisation
        {"\"\\u00e9\"", "\"\u00e9\"", true},      // escaped and literal are the same text
        {R"({"a":1,"b":[1,2]})", R"({"b":[1,2],"a":1})", true},
        {R"({"a":1})", R"({"a":1,"b":2})", false},
        {R"({"a":1,"b":2})", R"({"a":1})", false},
        {R"({"a":1})", R"({"A":1})", false},
        {R"({"a":true})", R"({"a":1})", true},
        {"[1,2]", "[2,1]", false},
        {"[1,2]", "[1,2,3]", false},
        {R"([{"x":[null,{"y":"z"}]}])", R"([{"x":[null,{"y":"z"}]}])", true},
        {R"([{"x":[null,{"y":"z"}]}])", R"([{"x":[null,{"y":"Z"}]}])", false},
    };
    for (const Case& c : cases) {
        const JSON a = JSON::parse(c.a);
        const JSON b = JSON::parse(c.b);
        EXPECT_EQ(DarwinJSONEquality::equalValues(a, b), c.equal) << c.a << " vs " << c.b;
        // The swapped call checks that the order of the arguments does not matter, for instance
        // when one object has a key that the other lacks.
        EXPECT_EQ(DarwinJSONEquality::equalValues(b, a), c.equal) << c.b << " vs " << c.a;
    }
}

TEST(DarwinJSONEquality, comparesObjectsOnly) {
    const std::string text =
        R"({"command":"ls -la","options":{"timeout":120000,"background":false},"paths":["/a","/b"],"n":null})";
    EXPECT_TRUE(DarwinJSONEquality::equal(JSON::parse(text), JSON::parse(text)));
    EXPECT_FALSE(DarwinJSONEquality::equal(JSON::parse(text), JSON::parse(R"({"command":"ls -la"})")));
    // Both pairs here have matching content, and 1 equals true under equalValues. They fail only
    // because neither side is an object.
    EXPECT_FALSE(DarwinJSONEquality::equal(JSON::parse("[1]"), JSON::parse("[1]")));
    EXPECT_FALSE(DarwinJSONEquality::equal(JSON::parse("1"), JSON::parse("true")));

    // A kind JSON text does not have is never equal, not even to itself.
    const JSON binary = JSON::binary({1, 2, 3});
    EXPECT_FALSE(DarwinJSONEquality::equalValues(binary, binary));
}
