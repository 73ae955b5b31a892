/*
 * Checks how the error output and exit status of an AppleScript run become a jump failure or none.
 * An error number is read from parentheses in the text, and that number, more than the exit
 * status, decides the failure.
 */
#include "TorvelCore/Jump/AppleScriptError.h"

#include <gtest/gtest.h>

#include <limits>

#include <optional>
#include <string>
#include <vector>

using namespace torvel;

TEST(AppleScriptError, findsTheLastWellFormedNumberInTheErrorOutput) {
    struct Case {
        const char* stderrText;
        std::optional<std::int64_t> number;
    };
    // A number needs both parentheses, an optional minus and digits alone. The last well-formed
    // one wins, so "(-1728) then (abc)" still gives -1728. A value beyond 64 bits counts as no
    // number, while the smallest 64-bit value is still read.
    const std::vector<Case> cases = {
        {"execution error: Not authorised to send Apple events to Terminal. (-1743)", -1743},
        {"(12) then (-1728)", -1728},
        {"(-1728) then (abc)", -1728},
        {"(+5)", std::nullopt},
        {"( 5)", std::nullopt},
        {"()", std::nullopt},
        {"(1-2)", std::nullopt},
        {"(3.5)", std::nullopt},
        {"(-1728", std::nullopt},
        {"((7)", std::nullopt},
        {"(99999999999999999999)", std::nullopt},
        {"(-9223372036854775808)", std::numeric_limits<std::int64_t>::min()},
        {"no number here", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(AppleScriptError::errorNumber(testCase.stderrText), testCase.number) << testCase.stderrText;
    }
}

TEST(AppleScriptError, turnsARunIntoTheJumpFailureItMeans) {
    EXPECT_EQ(AppleScriptError::failure(AppleScriptError::notPermitted, "Ghostty"), JumpFailure::automationDenied("Ghostty"));
    EXPECT_EQ(AppleScriptError::failure(AppleScriptError::noSuchObject, "Ghostty"),
              JumpFailure::terminalScriptingError(-1728));
    EXPECT_EQ(AppleScriptError::failure(1, "error (-1743)", "Terminal"), JumpFailure::automationDenied("Terminal"));
    // Exit status 0 does not hide a failure when the text carries an error number.
    EXPECT_EQ(AppleScriptError::failure(0, "error (-1743)", "Terminal"), JumpFailure::automationDenied("Terminal"));
    EXPECT_EQ(AppleScriptError::failure(0, "", "Terminal"), std::nullopt);
    // A failed run without a number is still reported, with 0 as its number and not the exit
    // status 1.
    EXPECT_EQ(AppleScriptError::failure(1, "", "Terminal"), JumpFailure::terminalScriptingError(0));
    EXPECT_EQ(AppleScriptError::failure(0, "oops (-1728)", "Terminal"), JumpFailure::terminalScriptingError(-1728));
}
