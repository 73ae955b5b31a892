/*
 * Feeds tables of input and expected output through three text passes: removal of "::name{...}"
 * blocks, tidying of whitespace, and conversion of a reply to styled markup. The markup table also
 * holds a block and a run of newlines, so the rules of the first two passes are checked again
 * through the third.
 */
#include "Torvel/Card/ChatMessageText.h"
#include "TorvelCore/Presentation/CompactMessageText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace torvel;

struct TextCase {
    std::string in;
    std::string out;
};

// Braces are counted across lines: in the nested row the count is 1 after "::card{", still 1 after
// "a: {b}", and 0 at the lone "}", where text resumes. A block that never closes swallows
// everything to the end.
TEST(ChatMessageText, stripsDirectiveBlocksToTheirClosingBrace) {
    const std::vector<TextCase> cases{
        {"::card{title=\"x\"}\nAfter", "After"},
        {"Before\n  ::card{\n  a: {b}\n}\nAfter", "Before\nAfter"},
        // A "::" line without a brace is text.
        {"::not a directive\nText", "::not a directive\nText"},
        // A stray closing brace never drives the count below zero.
        {"::x{ } }\nkept", "kept"},
        {"::open{\nnever closed\nstill inside", ""},
        {"::only{}", ""},
        {"\n  plain reply  \n", "plain reply"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(ChatMessageText::stripDirectives(c.in), c.out) << c.in;
}

// A line of only spaces and tabs counts as blank, and a run of blank lines shrinks to one. A
// single newline stays single.
TEST(ChatMessageText, compactsBlankLinesAndTrimsEachLine) {
    const std::vector<TextCase> cases{
        {"First\n\n\n\nSecond", "First\n\nSecond"},
        {"\n\n  First \t\n\t Second", "First\nSecond"},
        {"One\n   \n\t\nTwo\n\n", "One\n\nTwo"},
        {"", ""},
    };
    for (const TextCase& c : cases) EXPECT_EQ(compactMessageText(c.in), c.out) << c.in;
}

// Four newlines give two breaks because one blank line survives. Of two spaces the second becomes
// a non-breaking one, since rich text would fold them together.
TEST(ChatMessageText, replyMarkupEscapesThePayloadAndKeepsOnlyTheStyledSubset) {
    const std::vector<TextCase> cases{
        {"**bold** and *it*", "<b>bold</b> and <i>it</i>"},
        {"run `ls -la`", "run <code>ls -la</code>"},
        // Links show their text underlined and lead nowhere.
        {"see [docs](https://example.org)", "see <u>docs</u>"},
        {"<img src=\"x\"> & <b>", "&lt;img src=&quot;x&quot;&gt; &amp; &lt;b&gt;"},
        {"a\n\n\n\nb", "a<br><br>b"},
        {"two  spaces", "two &nbsp;spaces"},
        {"::card{x}\n", ""},
    };
    for (const TextCase& c : cases) EXPECT_EQ(ChatMessageText::replyMarkup(c.in), c.out) << c.in;
}

} // namespace
