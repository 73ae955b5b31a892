/*
 * Tests the small Markdown reader behind the legal documents. It works in two stages: the text is
 * first cut into blocks such as titles, headings, bullets, table rows and paragraphs, and the text
 * of a block can then be split into styled runs. Table rows carry their cells in place of a text
 * value. Markup that is not recognised stays in the output as ordinary text, so no wording is
 * lost.
 */
#include "TorvelCore/SettingsUI/Documents/LegalDocumentView.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using Block = LegalDocumentView::Block;
using Kind = LegalDocumentView::Block::Kind;
using Styled = LegalDocumentView::InlineRun;

Block text(Kind kind, std::string value) { return Block{kind, std::move(value), {}}; }
// A row leaves the text empty and fills the cells, the reverse of the other kinds.
Block row(std::vector<std::string> cells) { return Block{Kind::tableRow, {}, std::move(cells)}; }

TEST(LegalDocumentView, cutsTheDocumentIntoBlocks) {
    // Paragraph lines are joined with one space until a blank line or another kind of block ends
    // them. Only one space after the marker is dropped, so "##  Two spaces" keeps a leading space.
    // Four hashes, a hash without a space, "1)" and "+" are not markers.
    const struct {
        // U+2028 and U+2029 count as line breaks, and two in a row leave a blank line. The
        // literals are split after the escapes because b and c are hex digits and would be read
        // into them.
        const char* document;
        std::vector<Block> expected;
    } cases[] = {
        {"", {}},
        {"one\ntwo", {text(Kind::paragraph, "one two")}},
        {"one\n\ntwo", {text(Kind::paragraph, "one"), text(Kind::paragraph, "two")}},
        {"intro\n- item", {text(Kind::paragraph, "intro"), text(Kind::bullet, "item")}},
        {"## [Unreleased]", {text(Kind::heading, "[Unreleased]")}},
        {"# Notices\n### Fixed", {text(Kind::title, "Notices"), text(Kind::heading, "Fixed")}},
        {"##  Two spaces", {text(Kind::heading, " Two spaces")}},
        {"#### Deep\n#word", {text(Kind::paragraph, "#### Deep #word")}},
        {"   - indented\n  * star", {text(Kind::bullet, "indented"), text(Kind::bullet, "star")}},
        {"12. Twelfth\n\xD9\xA3. Arabic three", {text(Kind::bullet, "Twelfth"), text(Kind::bullet, "Arabic three")}},
        {"1) not\n+ plus", {text(Kind::paragraph, "1) not + plus")}},
        {"| Name | Licence |\n|:---|---:|\n| Qt | LGPL |", {row({"Name", "Licence"}), row({"Qt", "LGPL"})}},
        {"|\n| | |\n|  |", {}},
        {"a\r\nb\rc\n\r\nd", {text(Kind::paragraph, "a b c"), text(Kind::paragraph, "d")}},
        {"a\xE2\x80\xA8" "b\xE2\x80\xA9\xE2\x80\xA9" "c", {text(Kind::paragraph, "a b"), text(Kind::paragraph, "c")}},
    };
    for (const auto& each : cases) EXPECT_EQ(LegalDocumentView::blocks(each.document), each.expected) << each.document;
}

// A row without its closing pipe keeps its last cell rather than losing it.
TEST(LegalDocumentView, aTableRowKeepsItsLastCell) {
    // An empty cell between others is kept so that later columns stay in place, while a row of
    // dashes and colons only sets alignment and yields no cells.
    const struct {
        const char* line;
        std::optional<std::vector<std::string>> cells;
    } cases[] = {
        {"| a | b", std::vector<std::string>{"a", "b"}},
        {"| only", std::vector<std::string>{"only"}},
        {"| a | b |", std::vector<std::string>{"a", "b"}},
        {"| a |  | c |", std::vector<std::string>{"a", "", "c"}},
        {"| --- | :-: |", std::nullopt},
        {"|", std::nullopt},
        {"no pipe", std::nullopt},
    };
    for (const auto& each : cases) EXPECT_EQ(LegalDocumentView::tableCells(each.line), each.cells) << each.line;
    EXPECT_EQ(LegalDocumentView::blocks("| only"), (std::vector<Block>{row({"only"})}));
}

TEST(LegalDocumentView, appliesInlineMarkup) {
    // The three flags are italic, bold and code, in that order, followed by the link target.
    const auto plain = [](const char* value) { return Styled{value, false, false, false, ""}; };
    // Styles add up when nested, so "both" is italic and bold. Inside backticks the asterisks stay
    // literal, underscores within a word do not open italics, and a marker that is never closed is
    // kept as typed.
    const struct {
        const char* text;
        std::vector<Styled> runs;
    } cases[] = {
        {"plain", {plain("plain")}},
        {"an *italic* word", {plain("an "), Styled{"italic", true, false, false, ""}, plain(" word")}},
        {"**bold**", {Styled{"bold", false, true, false, ""}}},
        {"**bold _both_**", {Styled{"bold ", false, true, false, ""}, Styled{"both", true, true, false, ""}}},
        {"run `a *b*`", {plain("run "), Styled{"a *b*", false, false, true, ""}}},
        {"see [the licence](https://x.example/l)", {plain("see "), Styled{"the licence", false, false, false, "https://x.example/l"}}},
        {"snake_case_name", {plain("snake_case_name")}},
        {"unclosed **bold and `tick", {plain("unclosed **bold and `tick")}},
        {"escaped \\*star\\*", {plain("escaped *star*")}},
        {"[no target]", {plain("[no target]")}},
        {"", {}},
    };
    for (const auto& each : cases) EXPECT_EQ(LegalDocumentView::inlineRuns(each.text), each.runs) << each.text;
}

} // namespace
} // namespace torvel
