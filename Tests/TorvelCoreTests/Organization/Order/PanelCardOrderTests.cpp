/*
 * Exercises the per-group card order and the homes that send a card to another group. Both are
 * values: a change returns a new object, so the tests chain calls and still query the original
 * afterwards. The order also remembers keys that are not drawn, which is why moving has to carry
 * them along and why old ones are trimmed.
 */
#include "TorvelCore/Organization/Order/PanelCardHomes.h"
#include "TorvelCore/Organization/Order/PanelCardOrder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace torvel;

namespace {

using Keys = std::vector<std::string>;

Keys numbered(const std::string& prefix, int count) {
    Keys keys;
    for (int i = 0; i < count; ++i) keys.push_back(prefix + std::to_string(i));
    return keys;
}

} // namespace

TEST(PanelCardOrder, seatsAKeyAmongTheDrawnCardsAndCarriesHiddenOnes) {
    struct Case {
        std::string name;
        Keys stored;
        std::string key;
        long long index;
        Keys drawn;
        Keys expected;
    };
    // A new key lands directly before the drawn card that follows it, so "k" goes between h2 and
    // "b". A hidden key stays behind the drawn card it followed, so "h" moves along with "a". The
    // index counts distinct drawn keys without the moved one and is clamped at both ends.
    const std::vector<Case> cases{
        {"new key between", {"h1", "a", "h2", "b", "h3"}, "k", 1, {"a", "b"}, {"h1", "a", "h2", "k", "b", "h3"}},
        {"hidden key travels", {"a", "h", "b"}, "a", 1, {"a", "b"}, {"b", "a", "h"}},
        {"negative index", {"a", "b"}, "b", -3, {"a", "b"}, {"b", "a"}},
        {"past the end", {"a", "b"}, "a", 9, {"a", "b"}, {"b", "a"}},
        {"repeats ignored", {}, "k", 1, {"k", "a", "a", "b"}, {"a", "k", "b"}},
        {"group without a list", {}, "k", 0, {"a"}, {"k", "a"}},
    };
    for (const Case& c : cases) {
        PanelCardOrder order;
        if (!c.stored.empty()) order.byGroup["g"] = c.stored;
        order.byGroup["other"] = {"x"};
        const PanelCardOrder moved = order.moved(c.key, "g", c.index, c.drawn, {"a", "b", "k", "h", "h1", "h2", "h3"});
        EXPECT_EQ(moved.byGroup.at("g"), c.expected) << c.name;
        // A move must leave the lists of other groups untouched.
        EXPECT_EQ(moved.byGroup.at("other"), Keys{"x"}) << c.name;
    }
}

TEST(PanelCardOrder, trimsTheOldestUnretainedKeysBeyond48) {
    Keys keys = numbered("u", 49);
    keys.insert(keys.begin(), "kept");
    keys.push_back("u3");
    const Keys trimmed = PanelCardOrder::keepingRetained(keys, {"kept"});
    // Of 51 entries the second "u3" is dropped as a repeat. 49 unretained keys remain, one too
    // many, so "u0" goes; "kept" doesn't count towards the 48.
    ASSERT_EQ(trimmed.size(), 49u);
    EXPECT_EQ(trimmed.front(), "kept");
    EXPECT_EQ(trimmed[1], "u1") << "the top-most unretained key goes";

    PanelCardOrder order{{{"g", numbered("u", 48)}}};
    const PanelCardOrder appended = order.appended("u0", "g", {});
    // Appending a key already listed moves it to the end, so the count stays at 48 and nothing is
    // trimmed.
    EXPECT_EQ(appended.byGroup.at("g").back(), "u0");
    EXPECT_EQ(appended.byGroup.at("g").size(), 48u);
    // A truly new key makes 49 and pushes out the top-most, "u0".
    EXPECT_EQ(order.appended("new", "g", {}).byGroup.at("g").front(), "u1");
}

TEST(PanelCardOrder, removingTheLastKeyDeletesTheGroupsEntry) {
    const PanelCardOrder order{{{"g", {"a", "a"}}, {"empty", {}}, {"h", {"a", "b"}}}};
    // Both copies of "a" leave "g", so its entry disappears, as does the list that was empty
    // already. An unknown group is no error.
    const PanelCardOrder removed = order.removing("a", "g").removing("a", "empty").removing("a", "h").removing("a", "none");
    EXPECT_EQ(removed.byGroup, (std::map<std::string, Keys>{{"h", {"b"}}}));
    // Rank 1 shows that the original still holds "a" in front of "b".
    EXPECT_EQ(order.rank("b", "h"), 1u);
    EXPECT_EQ(order.rank("b", "none"), std::numeric_limits<std::size_t>::max());
    EXPECT_EQ(order.rank("z", "h"), std::numeric_limits<std::size_t>::max());
}

TEST(PanelCardHomes, keepsTheLastHomeAndReleasesIt) {
    // A key has one home at most, so the second move replaces the first.
    const PanelCardHomes homes = PanelCardHomes::none().moving("k", "a").moving("k", "b");
    EXPECT_EQ(homes.home("k"), "b");
    EXPECT_EQ(homes.home("other"), std::nullopt);
    EXPECT_EQ(homes.releasing("k"), PanelCardHomes::none());
    EXPECT_EQ(homes.releasing("other"), homes);
}
