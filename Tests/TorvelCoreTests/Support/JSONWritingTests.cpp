/*
 * Checks the two ways to turn a JSON value into text. The strict one gives no text when a string
 * or key holds invalid UTF-8, while the other writes U+FFFD in place of the bad byte. Both run
 * over one table, and valid input must come out alike.
 */
#include "TorvelCore/Support/JSONWriting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace torvel;

TEST(JSONWriting, writesCompactTextAndTreatsInvalidUTF8AsAsked) {
    struct Case {
        const char* name;
        JSON value;
        std::optional<std::string> strict;
        std::optional<std::string> replacing;
    };
    // Literals are split after a hex escape, since a following b would be read as one more hex
    // digit.
    const Case cases[] = {
        {"object", JSON{{"b", 1}, {"a", "x"}}, R"({"a":"x","b":1})", R"({"a":"x","b":1})"},
        {"valid text beyond ASCII", JSON{{"k", "\xc3\xa9"}}, "{\"k\":\"\xc3\xa9\"}", "{\"k\":\"\xc3\xa9\"}"},
        {"a stray byte", JSON{{"k", "a\xff" "b"}}, std::nullopt, "{\"k\":\"a\xef\xbf\xbd" "b\"}"},
        {"a stray byte in a key", JSON{{"\xfe", true}}, std::nullopt, "{\"\xef\xbf\xbd\":true}"},
        {"a stray byte deep inside", JSON{{"list", {1, JSON{{"k", "\x80"}}}}}, std::nullopt,
         "{\"list\":[1,{\"k\":\"\xef\xbf\xbd\"}]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JSONWriting::write(c.value), c.strict);
        EXPECT_EQ(JSONWriting::writeReplacingInvalidUTF8(c.value), c.replacing);
    }
}
