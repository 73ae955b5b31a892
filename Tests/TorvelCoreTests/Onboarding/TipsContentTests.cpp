/*
 * Pins down the functions in TipsContent that turn flags, keys and translated sentences into what
 * the tips card shows: its rows, emphasised text, glyphs and column layouts. Each test passes
 * literal input to these functions and compares the returned values, so the tests share no state
 * and can run in any order. Emphasis is checked at three levels: focusEmphasis adds the asterisks,
 * inkSegments splits a sentence at them, and inked turns a sentence into escaped HTML spans.
 */
#include "TorvelCore/Onboarding/TipsContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvel {
namespace {

using TipsContent::Row;
using TipsContent::Section;

// Keeps the order of the rows while picking out one section, so a test can compare a section with
// a plain list of strings. A shortcut row is represented by its label, every other row by its key.
std::vector<std::string> keys(const std::vector<Row>& rows, Section section) {
    std::vector<std::string> out;
    for (const Row& row : rows) {
        if (row.section == section) out.push_back(row.kind == Row::Kind::shortcut ? row.shortcut.label : row.key);
    }
    return out;
}

TEST(TipsContent, listsTheCardInOrderWithTheTabClickWordingAndUsageAsSet) {
    const std::vector<TipsContent::Shortcut> shortcuts{{"⌃⌥N", "Toggle Panel"}, {"⌃⌥A", "Approve"}};
    // The first flag chooses the fifth tabs row: false gives tips_tabs_only, true gives
    // tips_tabs_combine. The second decides whether the usage section has its row at all.
    const std::vector<Row> rows = TipsContent::rows(false, true, shortcuts);
    EXPECT_EQ(keys(rows, Section::tabs), (std::vector<std::string>{"chip_working", "chip_pending", "chip_done",
                                                                   "chip_parked", "tips_tabs_only", "tips_tabs_archive"}));
    EXPECT_EQ(keys(rows, Section::focus), std::vector<std::string>{"focus_switch_tip"});
    // The cards section holds three rows plus one for each legend key. Counting from legendKeys
    // keeps this check valid when a legend entry is added or removed.
    EXPECT_EQ(keys(rows, Section::cards).size(), 3u + TipsContent::legendKeys.size());
    EXPECT_EQ(keys(rows, Section::usage), std::vector<std::string>{"tips_usage_details"});
    EXPECT_EQ(keys(rows, Section::keyboard), (std::vector<std::string>{"Toggle Panel", "Approve"}));
    // The shortcuts close the card in the order given, so the very last row is the second of the
    // two.
    EXPECT_EQ(rows.back().shortcut.combo, "⌃⌥A");

    const std::vector<Row> combining = TipsContent::rows(true, false, {});
    // Index 4 is the first row after the four chips, the place where the click wording goes.
    EXPECT_EQ(keys(combining, Section::tabs)[4], "tips_tabs_combine");
    EXPECT_TRUE(keys(combining, Section::usage).empty());
    EXPECT_TRUE(keys(combining, Section::keyboard).empty());
}

TEST(TipsContent, inkingEmphasisesTheMarkedWordsAndEscapesTheRest) {
    // Each asterisk switches the emphasis and is itself dropped, and each stretch of text gets a
    // span of its own. The spaces around the plain stretch stay inside its span, otherwise the
    // words would run together.
    EXPECT_EQ(TipsContent::inked("*Click* a <tab> & *⌘-click*", "#888888", "#ffffff"),
              "<span style=\"font-weight:500;color:#ffffff\">Click</span>"
              "<span style=\"font-weight:400;color:#888888\"> a &lt;tab&gt; &amp; </span>"
              "<span style=\"font-weight:500;color:#ffffff\">⌘-click</span>");
    EXPECT_EQ(TipsContent::inked("*open", "#888888", "#ffffff"), "<span style=\"font-weight:500;color:#ffffff\">open</span>")
        << "an unclosed mark emphasises the rest";
    EXPECT_EQ(TipsContent::inked("say \"<b>\"", "#888888", "#ffffff"),
              "<span style=\"font-weight:400;color:#888888\">say &quot;&lt;b&gt;&quot;</span>")
        << "markup in a translation is shown, never applied";
}

TEST(TipsContent, splitsSentencesIntoPlainAndEmphasisedSegments) {
    using Segments = std::vector<TipsContent::InkSegment>;
    struct Case {
        const char* sentence;
        Segments expected;
    };
    // In "a **b" the first mark turns emphasis on and the second turns it off again, so b is
    // plain. It still forms its own segment instead of joining "a ", and the empty stretch between
    // the marks is left out, which is also why a lone "*" yields no segments.
    const std::vector<Case> cases{
        {"No marks at all.", {{"No marks at all.", false}}},
        {"*Drag* cards and groups to arrange them.", {{"Drag", true}, {" cards and groups to arrange them.", false}}},
        {"a **b", {{"a ", false}, {"b", false}}},  // two marks in a row add nothing
        {"plain *rest of it", {{"plain ", false}, {"rest of it", true}}},
        {"*", {}},
        {"", {}},
    };
    for (const Case& test : cases) EXPECT_EQ(TipsContent::inkSegments(test.sentence), test.expected) << test.sentence;
}

TEST(TipsContent, emphasisesTheFocusWordOnlyWhenTheTipLeadsWithIt) {
    struct Case {
        const char* label;
        const char* tip;
        const char* expected;
    };
    // The label must match the start of the tip exactly, and only the label goes between the
    // marks, so either kind of colon stays outside. An empty label leaves the tip as it is,
    // although an empty string is a prefix of any text.
    const std::vector<Case> cases{
        {"Focus", "Focus: show only the Working and Priority tabs.", "*Focus*: show only the Working and Priority tabs."},
        {"Odak", "Odak: yalnızca Çalışıyor ve Öncelik sekmeleri.", "*Odak*: yalnızca Çalışıyor ve Öncelik sekmeleri."},
        {"İşaret", "işaret: küçük harfle başlar", "işaret: küçük harfle başlar"},  // case counts, dotted İ included
        {"专注", "专注：只显示进行中和优先标签。", "*专注*：只显示进行中和优先标签。"},
        {"", "Focus: anything", "Focus: anything"},
        {"Focus", "Show only the Working tabs.", "Show only the Working tabs."},
    };
    for (const Case& test : cases) EXPECT_EQ(TipsContent::focusEmphasis(test.label, test.tip), test.expected) << test.tip;
}

TEST(TipsContent, namesEachTabsMeaningAndEachSentencesGlyph) {
    EXPECT_EQ(TipsContent::tabMeaningKey("chip_working"), "chip_meaning_working");
    EXPECT_EQ(TipsContent::tabMeaningKey("chip_parked"), "chip_meaning_parked");
    EXPECT_EQ(TipsContent::tabMeaningKey("tab_all"), std::nullopt);
    // The chip_ prefix alone is not enough: a chip without a known meaning yields no key, just
    // like a tab that is no chip.
    EXPECT_EQ(TipsContent::tabMeaningKey("chip_unknown"), std::nullopt);

    using Glyph = TipsContent::Glyph;
    EXPECT_EQ(TipsContent::sentenceGlyph("tips_card_menu"), (Glyph{"contextualmenu.and.cursorarrow", 10, false}));
    EXPECT_EQ(TipsContent::sentenceGlyph("tips_usage_details"), (Glyph{"chevron.down", 8, true}));
    EXPECT_EQ(TipsContent::sentenceGlyph("focus_switch_tip").symbol, "scope");
    // An unknown sentence falls back to a general click symbol, whereas an unknown legend key
    // further down gets the kind none.
    EXPECT_EQ(TipsContent::sentenceGlyph("something_new").symbol, "cursorarrow.click");

    using Kind = TipsContent::LegendGlyph::Kind;
    EXPECT_EQ(TipsContent::legendGlyph("tick_marked").kind, Kind::tickDone);
    EXPECT_EQ(TipsContent::legendGlyph("conversation_well_open_spoken"),
              (TipsContent::LegendGlyph{Kind::symbol, "chevron.down", 9, true}));
    EXPECT_EQ(TipsContent::legendGlyph("unknown").kind, Kind::none);
}

TEST(TipsContent, laysTheLegendOutAsTickLinesOverTwoColumns) {
    // Copied into a vector because legendLayout is also called with lists of other lengths, as
    // below.
    const std::vector<std::string> legend(TipsContent::legendKeys.begin(), TipsContent::legendKeys.end());
    // Keys starting with tick_ are taken out as lines of their own. The six left over keep their
    // order and are cut in half, three to a column.
    EXPECT_EQ(TipsContent::legendLayout(legend),
              (TipsContent::LegendLayout{{"tick_mark", "tick_marked"},
                                         {"remind_seat", "park_session_menu", "pin"},
                                         {"archive_session_menu", "cowork_access_folder", "conversation_well_open_spoken"}}));
    // The tick key is found though it is not first. Three keys remain, so the left column takes a
    // and b and the right one c.
    EXPECT_EQ(TipsContent::legendLayout({"a", "tick_x", "b", "c"}), (TipsContent::LegendLayout{{"tick_x"}, {"a", "b"}, {"c"}}))
        << "the left column takes the odd one";
}

TEST(TipsContent, splitsTheHotKeysAcrossTwoColumnsReadRowByRow) {
    using Shortcut = TipsContent::Shortcut;
    const std::vector<Shortcut> all{{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}, {"5", "e"}};
    struct Case {
        std::size_t count;
        std::vector<std::string> left;
        std::vector<std::string> right;
    };
    // Columns are filled by turns, unlike the legend's halves: positions 0, 2 and 4 go left, 1 and
    // 3 go right. With five keys that gives a, c, e beside b, d, which reads a, b, c, d, e row by
    // row.
    const std::vector<Case> cases{
        {0, {}, {}},
        {1, {"a"}, {}},
        {4, {"a", "c"}, {"b", "d"}},
        {5, {"a", "c", "e"}, {"b", "d"}},
    };
    for (const Case& test : cases) {
        // Passes the first count shortcuts, so no case may ask for more than the five in all. The
        // cast matches the signed offset that iterators use.
        const auto columns = TipsContent::shortcutColumns({all.begin(), all.begin() + static_cast<std::ptrdiff_t>(test.count)});
        std::vector<std::string> left, right;
        for (const Shortcut& s : columns.left) left.push_back(s.label);
        for (const Shortcut& s : columns.right) right.push_back(s.label);
        EXPECT_EQ(left, test.left) << test.count;
        EXPECT_EQ(right, test.right) << test.count;
    }
}

} // namespace
} // namespace torvel
