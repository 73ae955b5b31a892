/*
 * Pins how the input of a tool call becomes the detail lines of an approval card. The layout picks
 * the lines by tool name, falls back to a sorted key list for other names, and sets the text cut
 * and line limit of each line. Small helpers parse the input and reduce a layout to the parts
 * worth comparing. Later tests cover the cuts, the count of hidden command lines and the
 * arithmetic of the read range.
 */
#include "TorvelCore/Approvals/ToolDetailLayout.h"

#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvel {
namespace {

using Kind = ToolDetailLine::Kind;

// Holds the parts of a line that the main table compares. Colors and line limits are left out, so
// they need checks of their own.
struct Drawn {
    Kind kind;
    std::string mark;
    std::string text;
    bool operator==(const Drawn&) const = default;
};

// Key and text are joined without a separator, so the entry command with the value ls reads
// commandls in the expected rows.
std::vector<Drawn> drawn(const ToolDetailLayout& layout) {
    std::vector<Drawn> lines;
    for (const ToolDetailLine& line : layout.lines) lines.push_back({line.kind, line.mark, line.key + line.text});
    return lines;
}

// A null input stands for a call without any input, which is different from the empty object {}.
ToolDetailLayout layoutOf(const std::string& tool, const char* input, std::optional<int> maxLines = 6,
                          bool showsDescription = true) {
    std::optional<JSON> parsed;
    if (input) parsed = JSON::parse(input);
    return ToolDetailLayout::make(tool, parsed, maxLines, showsDescription, "lines");
}

TEST(ToolDetailLayout, eachToolDrawsItsOwnLinesAndEveryOtherNameTheKeyList) {
    struct Case {
        const char* tool;
        const char* input;
        bool showsDescription;
        std::vector<Drawn> expected;
    };
    const std::vector<Case> cases{
        {"Bash", R"({"command":"ls -la","description":"List files"})", true,
         {{Kind::command, "$", "ls -la"}, {Kind::description, "", "List files"}}},
        {"Bash", R"({"command":"ls -la","description":"List files"})", false, {{Kind::command, "$", "ls -la"}}},
        {"Bash", R"({"command":"ls -la","description":""})", true, {{Kind::command, "$", "ls -la"}}},
        {"Bash", R"({"command":["ls"],"description":"List"})", true, {{Kind::description, "", "List"}}},
        {"Edit", R"({"file_path":"/w/a.txt","old_string":"","new_string":"x"})", true,
         {{Kind::path, "", "/w/a.txt"}, {Kind::diff, "\u2212", ""}, {Kind::diff, "+", "x"}}},
        {"Edit", R"({"old_string":"a","new_string":"b"})", true,
         {{Kind::diff, "\u2212", "a"}, {Kind::diff, "+", "b"}}},
        {"Write", R"({"file_path":"/w/n.md","content":"hello"})", true,
         {{Kind::path, "", "/w/n.md"}, {Kind::content, "", "hello"}}},
        {"Read", R"({"file_path":"/w/r.cpp","offset":10,"limit":50})", true,
         {{Kind::path, "", "/w/r.cpp"}, {Kind::range, "", "lines 11\u201360"}}},
        {"Read", R"({"file_path":"/w/r.cpp","offset":10})", true, {{Kind::path, "", "/w/r.cpp"}}},
        {"Read", R"({"file_path":"/w/r.cpp","offset":10,"limit":"50"})", true, {{Kind::path, "", "/w/r.cpp"}}},
        {"Read", R"({"file_path":"/w/r.cpp","offset":10.0,"limit":2})", true,
         {{Kind::path, "", "/w/r.cpp"}, {Kind::range, "", "lines 11\u201312"}}},
        {"Read", R"({"file_path":"/w/r.cpp","offset":10.5,"limit":2})", true, {{Kind::path, "", "/w/r.cpp"}}},
        {"Grep", R"({"pattern":"TODO","path":"src"})", true, {{Kind::patternRow, "/", "TODO"}, {Kind::path, "", "src"}}},
        {"Glob", R"({"pattern":"**/*.h"})", true, {{Kind::patternLine, "", "**/*.h"}}},
        {"bash", R"({"command":"ls"})", true, {{Kind::keyValue, "", "commandls"}}},
        {"mcp__github__create_issue", R"({"e":1,"b":true,"a":"x","d":null,"c":[1,2]})", true,
         {{Kind::keyValue, "", "ax"}, {Kind::keyValue, "", "btrue"}, {Kind::keyValue, "", "c[1,2]"},
          {Kind::keyValue, "", "dnull"}}},
        {"Task", R"({})", true, {}},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(drawn(layoutOf(testCase.tool, testCase.input, 6, testCase.showsDescription)), testCase.expected)
            << testCase.tool << " " << testCase.input;
    }
    // Neither a missing input nor an array has fields to draw, and no tool may fail on them or
    // invent a line.
    for (const char* tool : {"Bash", "Edit", "Write", "Read", "Grep", "Glob", "Other"}) {
        EXPECT_TRUE(layoutOf(tool, nullptr).lines.empty()) << tool;
        EXPECT_TRUE(layoutOf(tool, "[1,2]").lines.empty()) << tool << ": not an object";
    }
}

TEST(ToolDetailLayout, cutsCountUserPerceivedCharactersAndLimitsFollowMaxLines) {
    // A family emoji is one character of seven code points; a byte cut would split it.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    std::string longContent;
    for (int index = 0; index < 5000; ++index) longContent += family;
    const ToolDetailLayout write =
        ToolDetailLayout::make("Write", JSON{{"content", longContent}}, std::nullopt, true, "lines");
    ASSERT_EQ(write.lines.size(), 1u);
    EXPECT_EQ(Text::graphemeCount(write.lines[0].text), 200u);
    // One family emoji takes 18 bytes, so 200 of them are 3600 bytes. The exact size proves that
    // the cut fell between characters.
    EXPECT_EQ(write.lines[0].text.size(), 200 * family.size());
    EXPECT_EQ(write.lines[0].lineLimit, 4);

    // Without a file_path there is no path line, so the first line is the removed text. It is cut
    // at 120 characters and limited to two lines although no maximum was passed.
    const ToolDetailLayout edit =
        ToolDetailLayout::make("Edit", JSON{{"old_string", std::string(300, 'o')}}, std::nullopt, true, "lines");
    EXPECT_EQ(edit.lines[0].text, std::string(120, 'o'));
    EXPECT_EQ(edit.lines[0].lineLimit, 2);
    EXPECT_EQ(edit.lines[0].textColor, TorvelTheme::diffRemoved);

    // A value in the key list is cut at 160 characters, and its line limit is the maximum passed
    // in.
    const ToolDetailLayout other =
        ToolDetailLayout::make("Other", JSON{{"k", std::string(500, 'v')}}, 6, true, "lines");
    EXPECT_EQ(other.lines[0].text, std::string(160, 'v'));
    EXPECT_EQ(other.lines[0].lineLimit, 6);

    // The command row takes its limit from the caller alone, so no maximum means no limit.
    const ToolDetailLayout bash = ToolDetailLayout::make("Bash", JSON{{"command", "a"}}, std::nullopt, true, "lines");
    EXPECT_EQ(bash.lines[0].lineLimit, std::nullopt);

    const ToolDetailLine path = layoutOf("Read", R"({"file_path":"/very/long/path/file.txt"})").lines[0];
    // Cutting at the head keeps the end of the path, where the file name stands.
    EXPECT_TRUE(path.truncatesAtHead);
    EXPECT_EQ(path.lineLimit, 1);
    // Spacing depends on the tool and not on the lines: the object is empty here, yet Edit and
    // Grep still differ.
    EXPECT_EQ(layoutOf("Edit", "{}").spacing, 3);
    EXPECT_EQ(layoutOf("Grep", "{}").spacing, 2);
}

// With a maximum, blank lines are dropped before counting. The command a, b, d with blanks between
// them has three lines left, so two are shown and one is hidden. For the same reason a trailing
// newline adds nothing to the count.
TEST(ToolDetailLayout, commandRowKeepsMaxLinesAndCountsTheLinesItLeavesOut) {
    struct Case {
        std::string command;
        std::optional<int> maxLines;
        std::string shown;
        std::size_t hidden;
    };
    const std::vector<Case> cases{
        {"one", 2, "one", 0},
        {"a\nb", 2, "a\nb", 0},
        {"a\nb\n", 2, "a\nb", 0},
        {"a\nb\nc", 2, "a\nb", 1},
        {"a\nb\nc\nd\n", 2, "a\nb", 2},
        {"a\n\nb\n\nd", 2, "a\nb", 1},
        {"a\nb\nc", std::nullopt, "a\nb\nc", 0},
        {"1\n2\n3\n4\n5\n6\n7\n8", 6, "1\n2\n3\n4\n5\n6", 2},
    };
    for (const Case& testCase : cases) {
        const ToolDetailLayout layout =
            ToolDetailLayout::make("Bash", JSON{{"command", testCase.command}}, testCase.maxLines, true, "lines");
        ASSERT_EQ(layout.lines.size(), 1u) << testCase.command;
        EXPECT_EQ(layout.lines[0].text, testCase.shown) << testCase.command;
        EXPECT_EQ(layout.lines[0].hiddenLines, testCase.hidden) << testCase.command;
    }
}

// The range runs from offset + 1 to offset + limit, and each sum has to fit by itself. The largest
// offset with limit 0 fails on the first sum although the second fits, and the smallest offset
// with limit -1 fails on the second. Offset -5 with limit 3 is in range and gives -4 to -2.
// Numbers that do not fit 64 signed bits, and true, give no line either.
TEST(ToolDetailLayout, rangeSumsThatLeaveTheSigned64BitRangeGiveNoRangeLine) {
    struct Case {
        const char* offset;
        const char* limit;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases{
        {"0", "1", "lines 1\u20131"},
        {"-5", "3", "lines -4\u2013-2"},
        {"9223372036854775806", "1", "lines 9223372036854775807\u20139223372036854775807"},
        {"9223372036854775807", "0", std::nullopt},
        {"1", "9223372036854775807", std::nullopt},
        {"18446744073709551615", "1", std::nullopt},
        {"100000000000000000000000", "1", std::nullopt},
        {"1e300", "1", std::nullopt},
        {"-9223372036854775808", "-1", std::nullopt},
        {"true", "1", std::nullopt},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(ToolDetailLayout::rangeText(JSON::parse(testCase.offset), JSON::parse(testCase.limit), "lines"),
                  testCase.expected)
            << testCase.offset << " + " << testCase.limit;
    }
}

} // namespace
} // namespace torvel
