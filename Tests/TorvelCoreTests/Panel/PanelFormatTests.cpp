/*
 * Checks the formatter that puts text arguments into a phrase. Plain placeholders take the
 * arguments in turn, numbered ones pick by position counted from 1, and a doubled percent sign
 * gives a single one.
 */
#include "TorvelCore/Panel/PanelFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

TEST(PanelFormat, fillsPlaceholdersFromTextArguments) {
    struct Case {
        std::string format;
        std::vector<std::string> arguments;
        std::string expected;
    };
    // Two kinds of mismatch differ. A valid placeholder without an argument becomes empty text,
    // while a form that is not recognised, such as %d, %0$@ or %9999$@, stays in the output as
    // written. Spare arguments are ignored.
    const std::vector<Case> cases{
        {"Usage by account", {}, "Usage by account"},
        {"%@ sessions", {"3"}, "3 sessions"},
        {"%@ and %@", {"a", "b"}, "a and b"},
        {"%1$@ %2$@", {"waiting", "5m"}, "waiting 5m"},
        {"%2$@ %1$@", {"waiting", "5m"}, "5m waiting"},  // a translation may reorder
        {"%1$@ then %1$@", {"x"}, "x then x"},
        {"%1$@: %2$@%% used.", {"A", "42"}, "A: 42% used."},
        {"100%%", {}, "100%"},
        {"Done", {"extra"}, "Done"},
        {"%1$@ and %2$@", {"only"}, "only and "},  // never reads past the arguments
        {"%@ %@", {}, " "},
        {"%12$@", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "twelve"}, "twelve"},
        {"%1$@", {"%2$@ stays"}, "%2$@ stays"},  // an argument is never formatted again
        {"%0$@ %d %s %", {"a"}, "%0$@ %d %s %"},
        {"%1$ %1$x %1", {"a"}, "%1$ %1$x %1"},
        {"%9999$@", {"a"}, "%9999$@"},
        {"Read %@ ago \u2014 refreshes", {"3 h"}, "Read 3 h ago \u2014 refreshes"},
        {"\u2713 %@", {"\u00e9t\u00e9"}, "\u2713 \u00e9t\u00e9"},
    };
    for (const Case& c : cases) EXPECT_EQ(PanelFormat::format(c.format, c.arguments), c.expected) << c.format;
}
