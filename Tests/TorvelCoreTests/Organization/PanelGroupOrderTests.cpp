/*
 * Builds an order from label lists with and without repeats, and checks that the first occurrence
 * keeps its place and that case makes labels differ.
 */
#include "TorvelCore/Organization/PanelGroupOrder.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(PanelGroupOrder, keepsTheFirstOccurrenceOfEachLabel) {
    using Labels = std::vector<std::string>;
    struct Case {
        Labels given;
        Labels kept;
    };
    const std::vector<Case> cases{
        {{}, {}},
        {{"a", "b", "a"}, {"a", "b"}},
        {{"b", "a", "b", "c", "a"}, {"b", "a", "c"}},
        {{"x", "X"}, {"x", "X"}},
    };
    for (const Case& c : cases) EXPECT_EQ(PanelGroupOrder(c.given).labels, c.kept);
}
