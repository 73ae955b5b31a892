/*
 * Pins down, character for character, how one top-level member of a JSON text with comments is set
 * or deleted while the text around it stays as written. Each call takes the text and gives back an
 * optional new one, so the tables compare whole strings and a refusal shows as an empty optional.
 */
#include "TorvelCore/Installer/JSONMinimalEditor.h"

#include <gtest/gtest.h>

namespace torvel {

namespace {

// The nested array shows how an inserted value is laid out: inner keys are printed with a space
// before the colon, while the inserted key itself has none.
OrderedJSON hooksValue() {
    OrderedJSON value = OrderedJSON::object();
    value["Stop"] = OrderedJSON::array({1});
    return value;
}

} // namespace

TEST(JSONMinimalEditor, setTopLevelValueChangesOnlyThatMember) {
    struct Case {
        const char* text;
        const char* key;
        OrderedJSON value;
        const char* expected;
    };
    // A new member copies the indent of its neighbours and falls back to two spaces. With "a"
    // indented by four, "hooks" lands at four and its "Stop" at six.
    const Case cases[] = {
        {"{}\n", "hooks", hooksValue(), "{\n  \"hooks\": {\n    \"Stop\" : [\n      1\n    ]\n  }\n}\n"},
        {"{\n  // keep me\n  \"a\": 1, // after\n  \"b\": 2\n}\n", "a", 5, "{\n  // keep me\n  \"a\": 5, // after\n  \"b\": 2\n}\n"},
        {"{\n    \"a\": 1\n}", "hooks", hooksValue(),
         "{\n    \"a\": 1,\n    \"hooks\": {\n      \"Stop\" : [\n        1\n      ]\n    }\n}"},
        {"{\"a\": 1, \"b\": 2,}", "b", "x", "{\"a\": 1, \"b\": \"x\",}"},
        {"{\"a\": 1}", "b", true, "{\"a\": 1,\n  \"b\": true\n}"},
        {"{ /* only */ }", "k", nullptr, "{ /* only */\n  \"k\": null\n}"},
        {"{\"a\": \"x/y\"}", "a", "p/q", "{\"a\": \"p/q\"}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JSONMinimalEditor::setTopLevelValue(c.text, c.key, c.value), std::optional<std::string>(c.expected)) << c.text;
    }
}

TEST(JSONMinimalEditor, deleteTopLevelKeyRemovesOneMemberAndItsComma) {
    struct Case {
        const char* text;
        const char* key;
        const char* expected;
    };
    // Deleting the first member leaves its indent in front of the next one's, so two and two
    // spaces put "b" at four.
    const Case cases[] = {
        {"{\n  \"a\": 1\n}\n", "a", "{}\n"},
        {"{ \"a\": 1, }", "a", "{}"},
        {"{\n  \"a\": 1,\n  \"b\": 2\n}", "a", "{\n    \"b\": 2\n}"},
        {"{\n  \"a\": 1, // note\n  \"b\": 2}", "b", "{\n  \"a\": 1 // note\n}"},
        {"{\n  \"a\": 1,\n  \"b\": 2\n}", "b", "{\n  \"a\": 1\n}"},
        {"{\"a\": 1}", "missing", "{\"a\": 1}"},
        {"{\"a\": 1,\n  \"b\": true\n}", "b", "{\"a\": 1}"},
        // A member inserted below a comment goes with its line, giving the text back as it was.
        {"{\n  /* c */\n  \"a\": 1\n}\n", "a", "{\n  /* c */\n}\n"},
        {"{\n  // c\n  \"a\": 1,\n}", "a", "{\n  // c\n}"},
        {"{ /* c */ \"a\": 1 }", "a", "{ /* c */  }"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JSONMinimalEditor::deleteTopLevelKey(c.text, c.key), std::optional<std::string>(c.expected)) << c.text;
    }
}

TEST(JSONMinimalEditor, textsThatAreNotObjectsAreRefused) {
    for (const char* text : {"[1, 2]", "{\"a\": 1 /* open", "{\"a\" 1}", "{\"a\": 1 \"b\": 2}", "{a: 1}", ""}) {
        EXPECT_FALSE(JSONMinimalEditor::setTopLevelValue(text, "a", 1)) << text;
        EXPECT_FALSE(JSONMinimalEditor::deleteTopLevelKey(text, "a")) << text;
    }
}

TEST(JSONMinimalEditor, escapedKeysMatchTheirUnescapedName) {
    EXPECT_EQ(JSONMinimalEditor::setTopLevelValue("{\"h\\u006foks\": 1}", "hooks", 2), std::optional<std::string>("{\"h\\u006foks\": 2}"));
    EXPECT_FALSE(JSONMinimalEditor::setTopLevelValue("{\"\\ud800\": 1}", "x", 2)) << "a lone surrogate";
}

} // namespace torvel
