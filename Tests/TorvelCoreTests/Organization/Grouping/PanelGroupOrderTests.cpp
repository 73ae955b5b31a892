/*
 * Checks the user's order of group labels as a value: it is built without duplicates, queried by
 * rank, and rearranged by moved, which returns a new order. The drawn list passed to moved says
 * what the user sees, and the index counts within that list, while stored labels that are not
 * drawn must keep a sensible place. A result is held to 48 labels, with hidden ones given up
 * before drawn ones.
 */
#include "TorvelCore/Organization/Grouping/PanelGroupOrder.h"

#include <gtest/gtest.h>

#include <limits>

using namespace torvel;

TEST(PanelGroupOrder, keepsTheFirstOccurrenceOfEachLabel) {
    using Labels = std::vector<std::string>;
    struct Case {
        Labels given;
        Labels kept;
    };
    // A later repeat is dropped without shifting the first one, and labels that differ in case are
    // different labels.
    const std::vector<Case> cases{
        {{}, {}},
        {{"a", "b", "a"}, {"a", "b"}},
        {{"b", "a", "b", "c", "a"}, {"b", "a", "c"}},
        {{"x", "X"}, {"x", "X"}},
    };
    for (const Case& c : cases) EXPECT_EQ(PanelGroupOrder(c.given).labels, c.kept);
}

namespace {

std::vector<std::string> numbered(const std::string& prefix, int count) {
    std::vector<std::string> labels;
    for (int i = 0; i < count; ++i) labels.push_back(prefix + std::to_string(i));
    return labels;
}

} // namespace

TEST(PanelGroupOrder, ranksAbsentLabelsLast) {
    const PanelGroupOrder order({"a", "b"});
    EXPECT_EQ(order.rank("b"), 1u);
    // The largest value lets an unlisted label sort behind any listed one without a separate
    // check.
    EXPECT_EQ(order.rank("z"), std::numeric_limits<std::size_t>::max());
}

TEST(PanelGroupOrder, movesADrawnLabelAndKeepsHiddenNeighbours) {
    using Labels = std::vector<std::string>;
    struct Case {
        Labels stored;
        std::string moved;
        long long index;
        Labels drawn;
        Labels expected;
    };
    // The index applies to the drawn labels without the moved one: for "c" at 0 that means just
    // before "a", so "h1" stays in front and "h2" stays behind "b". An index of -3 acts as 0, and
    // 99 as the end.
    const std::vector<Case> cases{
        {{"h1", "a", "b", "h2", "c"}, "c", 0, {"a", "b", "c"}, {"h1", "c", "a", "b", "h2"}},
        {{"a", "b", "c"}, "b", -3, {"a", "b", "c"}, {"b", "a", "c"}},
        {{"a", "b", "c"}, "a", 99, {"a", "b", "c"}, {"b", "c", "a"}},
        {{"a", "h"}, "a", 1, {"a", "n"}, {"n", "a", "h"}},  // a label never stored joins
        {{"a", "b"}, "b", 0, {"a"}, {"a", "b"}},             // not drawn: unchanged
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PanelGroupOrder(c.stored).moved(c.moved, c.index, c.drawn).labels, c.expected) << c.moved;
    }
}

TEST(PanelGroupOrder, cutsHiddenLabelsFirstAndNeverTheMovedOne) {
    // 47 stored labels of which 5 are drawn, plus a drawn label never stored: 48 fit.
    std::vector<std::string> stored = numbered("s", 47);
    std::vector<std::string> drawn(stored.begin(), stored.begin() + 5);
    drawn.push_back("new");
    // 47 stored labels and "new" make exactly 48, so nothing may be cut at the limit itself.
    EXPECT_EQ(PanelGroupOrder(stored).moved("new", 0, drawn).labels.size(), 48u);

    // 50 stored: the last hidden labels go first.
    stored = numbered("s", 50);
    drawn.assign(stored.begin(), stored.begin() + 5);
    const auto cut = PanelGroupOrder(stored).moved("s0", 1, drawn).labels;
    ASSERT_EQ(cut.size(), 48u);
    // Two labels are over the limit, so s48 and s49 go.
    EXPECT_EQ(cut.back(), "s47");
    EXPECT_EQ(std::vector<std::string>(cut.begin(), cut.begin() + 2), (std::vector<std::string>{"s1", "s0"}));

    // 50 drawn groups: the user's drop survives the cut; the last other drawn label goes instead.
    drawn = numbered("d", 50);
    const auto crowded = PanelGroupOrder(drawn).moved("d0", 60, drawn).labels;
    ASSERT_EQ(crowded.size(), 48u);
    // Index 60 puts d0 behind d49. Cutting plainly from the end would lose d0, so d48 and d49 go
    // instead and d47 ends up at position 46.
    EXPECT_EQ(crowded.back(), "d0");
    EXPECT_EQ(crowded[46], "d47");
}
