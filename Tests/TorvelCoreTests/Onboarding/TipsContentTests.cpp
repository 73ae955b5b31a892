#include "TorvelCore/Onboarding/TipsContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvel {
namespace {

using TipsContent::Row;
using TipsContent::Section;

std::vector<std::string> keys(const std::vector<Row>& rows, Section section) {
    std::vector<std::string> out;
    for (const Row& row : rows) {
        if (row.section == section) out.push_back(row.kind == Row::Kind::shortcut ? row.shortcut.label : row.key);
    }
    return out;
}

TEST(TipsContent, listsTheCardInOrderWithTheTabClickWordingAndUsageAsSet) {
    const std::vector<TipsContent::Shortcut> shortcuts{{"⌃⌥N", "Toggle Panel"}, {"⌃⌥A", "Approve"}};
    const std::vector<Row> rows = TipsContent::rows(false, true, shortcuts);
    EXPECT_EQ(keys(rows, Section::tabs), (std::vector<std::string>{"chip_working", "chip_pending", "chip_done",
                                                                   "chip_parked", "tips_tabs_only", "tips_tabs_archive"}));
    EXPECT_EQ(keys(rows, Section::focus), std::vector<std::string>{"focus_switch_tip"});
    EXPECT_EQ(keys(rows, Section::cards).size(), 3u + TipsContent::legendKeys.size());
    EXPECT_EQ(keys(rows, Section::usage), std::vector<std::string>{"tips_usage_details"});
    EXPECT_EQ(keys(rows, Section::keyboard), (std::vector<std::string>{"Toggle Panel", "Approve"}));
    EXPECT_EQ(rows.back().shortcut.combo, "⌃⌥A");

    const std::vector<Row> combining = TipsContent::rows(true, false, {});
    EXPECT_EQ(keys(combining, Section::tabs)[4], "tips_tabs_combine");
    EXPECT_TRUE(keys(combining, Section::usage).empty());
    EXPECT_TRUE(keys(combining, Section::keyboard).empty());
}

TEST(TipsContent, inkingBoldsTheMarkedWordsAndEscapesTheRest) {
    EXPECT_EQ(TipsContent::inked("*Click* a <tab> & *⌘-click*"),
              "<b>Click</b> a &lt;tab&gt; &amp; <b>⌘-click</b>");
    EXPECT_EQ(TipsContent::inked("*open"), "<b>open</b>") << "an unclosed mark never leaves the text bold";
}

} // namespace
} // namespace torvel
