#include "TorvelCore/Presentation/ChatMessageTextFormatter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace torvel;
namespace F = torvel::ChatMessageTextFormatter;
using Run = StyledText::Run;

namespace {

// A run with its style written as letters: b bold, i italic, c code.
Run run(std::string text, std::string_view style = "", std::optional<std::string> link = std::nullopt) {
    Run made;
    made.text = std::move(text);
    made.bold = style.find('b') != std::string_view::npos;
    made.italic = style.find('i') != std::string_view::npos;
    made.code = style.find('c') != std::string_view::npos;
    made.link = std::move(link);
    return made;
}

StyledText styled(const std::vector<Run>& runs) {
    StyledText text;
    for (const Run& run : runs) text.append(run);
    return text;
}

std::string describe(const StyledText& text) {
    std::string out;
    for (const Run& run : text.runs()) {
        out += "[" + run.text + "]";
        if (run.bold) out += "b";
        if (run.italic) out += "i";
        if (run.code) out += "c";
        if (run.link) out += "<" + *run.link + ">";
    }
    return out;
}

} // namespace

TEST(ChatMessageTextFormatter, userTextIsLiteralAndAgentTextIsMarkdown) {
    EXPECT_EQ(F::displayText(ChatMessage(true, "**hi**")), styled({run("**hi**")}));
    EXPECT_EQ(F::displayText(ChatMessage(false, "**hi**")), styled({run("hi", "b")}));
    EXPECT_EQ(F::literalText("*a* `b`").runs().size(), 1u);
    EXPECT_TRUE(F::literalText("").isEmpty());
    EXPECT_TRUE(F::inlineMarkdown("").isEmpty());
}

TEST(ChatMessageTextFormatter, readsInlineMarkdown) {
    struct Case {
        std::string input;
        StyledText expected;
    };
    const std::vector<Case> cases{
        {"*a* and _b_", styled({run("a", "i"), run(" and "), run("b", "i")})},
        {"**a** __b__", styled({run("a", "b"), run(" "), run("b", "b")})},
        {"***both***", styled({run("both", "bi")})},
        {"**a *b* c**", styled({run("a ", "b"), run("b", "bi"), run(" c", "b")})},
        {"**a*", styled({run("*"), run("a", "i")})},
        {"run `x *y* [z](u)` now", styled({run("run "), run("x *y* [z](u)", "c"), run(" now")})},
        {"`` a`b ``", styled({run("a`b", "c")})},
        {"see [the docs](https://e.x/a_(b)) here",
         styled({run("see "), run("the docs", "", "https://e.x/a_(b)"), run(" here")})},
        {"[*t*](<u v> \"Title\")", styled({run("t", "i", "u v")})},
        {"*[t](u)*", styled({run("t", "i", "u")})},
        {"\\*not\\* \\[x\\](y) \\q", styled({run("*not* [x](y) \\q")})},
        // Markers that open or close nothing stay as typed.
        {"snake_case_name and 2 * 3 * 4", styled({run("snake_case_name and 2 * 3 * 4")})},
        {"**unclosed and `open and [link](", styled({run("**unclosed and `open and [link](")})},
        {"[a]() [b] (c) ]x[", styled({run("[a]() [b] (c) ]x[")})},
        // Spaces and line breaks are kept; no block syntax is read.
        {"# Title\n\n  - item *one*  \n> quote",
         styled({run("# Title\n\n  - item "), run("one", "i"), run("  \n> quote")})},
        {"*across\nlines*", styled({run("across\nlines", "i")})},
        // Quote marks of any script are punctuation: between a letter and one, a marker opens
        // and closes nothing.
        {"a*\u00ABx\u00BB*b", styled({run("a*\u00ABx\u00BB*b")})},
        {"\u00AB*x*\u00BB", styled({run("\u00AB"), run("x", "i"), run("\u00BB")})},
        // Bytes that are not UTF-8 pass through unchanged.
        {"\xFF*a*\xFE", styled({run("\xFF"), run("a", "i"), run("\xFE")})},
    };
    for (const Case& c : cases) {
        const StyledText result = F::inlineMarkdown(c.input);
        EXPECT_EQ(result, c.expected) << c.input << "\n got " << describe(result);
    }
}

TEST(ChatMessageTextFormatter, fencedBlocksStayVerbatimAndFenceLinesVanish) {
    struct Case {
        std::string input;
        StyledText expected;
    };
    const std::vector<Case> cases{
        {"a\n```sh\n*x*\n```\nb", styled({run("a\n*x*\nb")})},
        {"```", StyledText()},
        {"a\n```\n**b**", styled({run("a\n**b**")})},  // an unclosed fence runs to the end
        {"**a**\n   ```py\n  x = `y`\n```\n\n\n_c_ d",
         styled({run("a", "b"), run("\n  x = `y`\n"), run("c", "i"),
                 run(" d")})},
        // Blank lines inside a chunk stay; those that open a chunk go.
        {"```\n\ncode\n\nmore\n```\nend\n", styled({run("code\n\nmore\nend\n")})},
        // Backticks in mid-line start no fence, though the text takes the fence path.
        {"say ```x``` *now*\n**b**",
         styled({run("say "), run("x", "c"), run(" "), run("now", "i"),
                 run("\n"), run("b", "b")})},
    };
    for (const Case& c : cases) {
        const StyledText result = F::inlineMarkdown(c.input);
        EXPECT_EQ(result, c.expected) << c.input << "\n got " << describe(result);
    }
}

TEST(ChatMessageTextFormatter, cacheEmptiesWholeWhenItWouldPassItsBound) {
    F::inlineMarkdown("cache probe *repeat*");
    const std::size_t before = F::markdownCacheCount();
    F::inlineMarkdown("cache probe *repeat*");
    EXPECT_EQ(F::markdownCacheCount(), before);

    // Other tests share the process-wide cache, so its starting size is unknown: within 128 new
    // texts it must reach 128 and then drop to 1 on the next one.
    bool sawReset = false;
    std::size_t previous = F::markdownCacheCount();
    for (int i = 0; i < 130 && !sawReset; ++i) {
        F::inlineMarkdown("cache probe " + std::to_string(i));
        const std::size_t count = F::markdownCacheCount();
        ASSERT_LE(count, 128u);
        if (count < previous) {
            EXPECT_EQ(previous, 128u);
            EXPECT_EQ(count, 1u);
            sawReset = true;
        }
        previous = count;
    }
    EXPECT_TRUE(sawReset);
}

TEST(ChatMessageTextFormatter, textsFullOfUnmatchedMarkersKeepEveryCharacter) {
    // Also a guard against scans that grow with the square of the text.
    for (const char* unit : {"*a _b ", "a** b__ ", "[a](b", "[a](u \"t ", "[b] (c) ]x[ "}) {
        std::string text;
        while (text.size() < 200'000) text += unit;
        EXPECT_EQ(F::inlineMarkdown(text), F::literalText(text)) << unit;
    }
}
