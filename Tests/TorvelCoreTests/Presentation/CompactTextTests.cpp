/*
 * Checks the helpers that shorten text for small views: one tidies the blank space of a message,
 * the others fit a tool name into a character budget and cut a path down to its last component.
 */
#include "TorvelCore/Presentation/CompactMessageText.h"
#include "TorvelCore/Presentation/ToolNameDisplay.h"

#include <gtest/gtest.h>

#include <string>

namespace torvel {
namespace {

TEST(CompactMessageText, trimsLinesAndShrinksRunsOfEmptyLines) {
    // Two empty lines between a and b shrink to one, blank ends go, and text of blanks alone
    // becomes empty.
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"   a\n\n\nb   \n", "a\n\nb"},
        {"\n\nx", "x"},
        {" \n\t\n  \n", ""},
        {"a\r\nb", "a\r\nb"},
        {"one", "one"},
    };
    for (const auto& c : cases) EXPECT_EQ(compactMessageText(c.text), c.expected) << c.text;
}

// With 34 characters and a budget of 24, the result is 9 from the head, 3 dots and 12 from the
// tail. The budget is no hard limit when tiny: 5 still gives the 8 characters of "a...wxyz".
TEST(ToolNameDisplay, keepsTheNameWholeWhenItFitsElseItsHeadAndTheLastNamespacedPart) {
    const std::string thirtyTwo = "mcp__" + std::string(8, 'n') + "__" + std::string(17, 't');  // last part 17
    const struct {
        std::string name;
        std::size_t budget;
        std::string expected;
    } cases[] = {
        {"  Bash  ", 24, "Bash"},
        {std::string(24, 'x'), 24, std::string(24, 'x')},
        {"averyveryverylongtoolname", 3, "averyveryverylongtoolname"},
        {"abcdefghijklmnopqrstuvwxyz", 5, "a...wxyz"},
        {"abcdefghijklmnopqrstuvwxyz0123456789__", 24, "abcdefghi...0123456789__"},
        {"mcp__server__" + std::string(19, 'r'), 24, "mcp_..." + std::string(17, 'r')},
        {std::string(34, 'z'), 24, std::string(9, 'z') + "..." + std::string(12, 'z')},
    };
    for (const auto& c : cases) EXPECT_EQ(ToolNameDisplay::compact(c.name, c.budget), c.expected) << c.name;
    // A last part of 17 leaves 24 - 17 - 3 = 4 characters for the head.
    EXPECT_EQ(ToolNameDisplay::compact(thirtyTwo, 24).size(), 24u);
}

TEST(ToolNameDisplay, aDescriptionShowsOnlyTheLastPathComponent) {
    EXPECT_EQ(ToolNameDisplay::shortDescription("  /work/src/main.cpp \n"), "main.cpp");
    EXPECT_EQ(ToolNameDisplay::shortDescription("run the tests"), "run the tests");
    EXPECT_EQ(ToolNameDisplay::shortDescription("src/views/"), "views");
}

} // namespace
} // namespace torvel
