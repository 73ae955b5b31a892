/*
 * Checks how QuestionJumpKey::label picks a wording by destination and puts an app's name into it.
 * The wording comes from a lookup passed in by the caller, so a test can choose the language or
 * supply the text itself.
 */
#include "Torvel/Approvals/QuestionJumpKey.h"

#include "Torvel/L10n/L10n.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(QuestionJumpKey, namesTheDestinationAndPutsTheAppNameInLiterally) {
    const TextLookup english = [](std::string_view key) { return L10n::text(key, "en"); };
    struct Case {
        QuestionJumpDestination destination;
        std::string label;
    };
    // The second name holds placeholders of its own and must come out unchanged, so inserted text
    // is not searched again.
    const std::vector<Case> cases{
        {QuestionJumpDestination::app("ChatGPT"), "Open in ChatGPT"},
        {QuestionJumpDestination::app("100% %@ %1$@"), "Open in 100% %@ %1$@"},
        {QuestionJumpDestination::app(""), "Open in "},
        {QuestionJumpDestination::terminal(), "Open in terminal"},
        {QuestionJumpDestination::unknown(), "Open session"},
    };
    for (const Case& testCase : cases) EXPECT_EQ(QuestionJumpKey::label(testCase.destination, english), testCase.label);

    const TextLookup german = [](std::string_view key) { return L10n::text(key, "de"); };
    EXPECT_EQ(QuestionJumpKey::label(QuestionJumpDestination::terminal(), german),
              L10n::text("question_jump_open_terminal", "de"));
    // A lookup that fell back to English would pass the check above, so this one requires a
    // different text.
    EXPECT_NE(QuestionJumpKey::label(QuestionJumpDestination::terminal(), german), "Open in terminal");
    // Only the first "%@" of the wording takes the name.
    const TextLookup twice = [](std::string_view) { return std::string("%@ and %@"); };
    EXPECT_EQ(QuestionJumpKey::label(QuestionJumpDestination::app("X"), twice), "X and %@");
}

} // namespace
} // namespace torvel
