/*
 * Pins down a single creature rule as a value and as JSON, then a whole stored list of them. The
 * list reader sorts elements into rules it understands and raw elements it cannot decode, and the
 * encoder writes both back. The tests therefore compare the two groups after a round trip, and
 * also check that absent data is told apart from data that is not a list.
 */
#include "TorvelCore/Creatures/Casting/CreatureRule.h"
#include "TorvelCore/Creatures/Casting/CreatureRuleList.h"
#include "TorvelCore/Support/ReferenceDate.h"

#include <gtest/gtest.h>

namespace torvel {

namespace {

// Builds a fixed rule on one species with no pool, so tests vary just the scope, the target and
// the time.
CreatureRule fixedRule(CreatureRuleScope scope, std::string target, double updatedAt = 10) {
    return CreatureRule{scope, std::move(target), CreatureRuleAssignment::fixed, "lure", std::nullopt,
                        timePointFromSecondsSinceReferenceDate(updatedAt)};
}

CreatureRuleList read(std::string_view json) { return CreatureRuleList::decode(bytesOf(json)); }

} // namespace

// Pane and cli units carry a prefix, while project and session units are the bare target. Raw
// scope names match by exact case, and two rules that differ only in their time are unequal.
TEST(CreatureRule, unitsAndRanksFollowTheScope) {
    EXPECT_EQ(fixedRule(CreatureRuleScope::pane, "w3").bookUnit(), "pane:w3");
    EXPECT_EQ(fixedRule(CreatureRuleScope::cli, "claude-app").bookUnit(), "cli:claude-app");
    EXPECT_EQ(fixedRule(CreatureRuleScope::project, "/work/app").bookUnit(), "/work/app");
    EXPECT_EQ(fixedRule(CreatureRuleScope::session, "s1").bookUnit(), "s1");
    EXPECT_EQ(allCreatureRuleScopes,
              (std::array{CreatureRuleScope::session, CreatureRuleScope::pane, CreatureRuleScope::project, CreatureRuleScope::cli}));
    EXPECT_EQ(CreatureRuleScopes::fromRaw("Session"), std::nullopt);
    EXPECT_EQ(CreatureRuleAssignments::fromRaw("rotate"), CreatureRuleAssignment::rotate);
    EXPECT_NE(fixedRule(CreatureRuleScope::session, "s1", 10), fixedRule(CreatureRuleScope::session, "s1", 11));
}

TEST(CreatureRule, encodesOnlyTheKeysARuleHas) {
    const auto json = fixedRule(CreatureRuleScope::session, "s1", 12.5).toJSON();
    std::vector<std::string> keys;
    // Collects the keys in the order they are written, so this checks order as well as presence.
    // The rule has no pool, and the key is left out instead of being written as null.
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"scope", "target", "assignment", "speciesID", "updatedAt"}));
    // The time is stored as plain seconds since the reference date, and the half second survives.
    EXPECT_EQ(json["updatedAt"], 12.5);
    const CreatureRule rotating{CreatureRuleScope::cli, "codex", CreatureRuleAssignment::rotate, std::nullopt, "menagerie",
                                timePointFromSecondsSinceReferenceDate(3)};
    EXPECT_EQ(CreatureRule::fromJSON(rotating.toJSON()), rotating);
}

TEST(CreatureRuleList, readsElementByElementAndKeepsWhatALaterBuildWrote) {
    // Two of the seven elements decode: s1 and w1, where a null pool reads as no pool. The other
    // five are kept raw: an unknown scope, a scope in the wrong case, a numeric pool, an unknown
    // assignment and an element without a time. One bad element does not spoil its neighbours.
    const CreatureRuleList list = read(R"([
        {"scope":"session","target":"s1","assignment":"fixed","speciesID":"lure","updatedAt":1},
        {"scope":"galaxy","target":"g","assignment":"fixed","updatedAt":2,"extra":[1,2]},
        {"scope":"pane","target":"w1","assignment":"rotate","pool":null,"updatedAt":3},
        {"scope":"Session","target":"s2","assignment":"fixed","updatedAt":4},
        {"scope":"cli","target":"codex","assignment":"rotate","pool":7,"updatedAt":5},
        {"scope":"cli","target":"gemini","assignment":"sometimes","updatedAt":6},
        {"scope":"cli","target":"qoder","assignment":"hash"}
    ])");
    EXPECT_EQ(list.reading, CreatureRuleList::Reading::array);
    ASSERT_EQ(list.rules.size(), 2u);
    EXPECT_EQ(list.rules[0], fixedRule(CreatureRuleScope::session, "s1", 1));
    EXPECT_EQ(list.rules[1].pool, std::nullopt);
    ASSERT_EQ(list.undecodable.size(), 5u);
    EXPECT_EQ(list.undecodable[0]["scope"], "galaxy");

    // Written back after the known rules, each as it stood, its keys in their order.
    const std::string written(asStringView(list.encode()));
    // Position 1 is right after the opening bracket, so the known rules come first and no space
    // precedes them.
    EXPECT_EQ(written.find(R"({"scope":"session","target":"s1")"), 1u);
    EXPECT_NE(written.find(R"({"scope":"galaxy","target":"g","assignment":"fixed","updatedAt":2,"extra":[1,2]})"), std::string::npos);
    // Reading the written text again must give the same split, or repeated saves would lose or
    // change entries.
    EXPECT_EQ(read(written).rules, list.rules);
    EXPECT_EQ(read(written).undecodable, list.undecodable);
}

TEST(CreatureRuleList, tellsMissingFromUnreadable) {
    EXPECT_EQ(CreatureRuleList::decode(std::nullopt).reading, CreatureRuleList::Reading::missing);
    // Valid JSON that is not an array is as unreadable as broken text, and so is empty input. Only
    // nullopt counts as missing, while an empty array is a proper list with no rules.
    for (const char* stored : {"{}", "not json", "\"rules\"", ""}) {
        SCOPED_TRACE(stored);
        const CreatureRuleList list = read(stored);
        EXPECT_EQ(list.reading, CreatureRuleList::Reading::unreadable);
        EXPECT_TRUE(list.rules.empty());
    }
    EXPECT_EQ(read("[]").reading, CreatureRuleList::Reading::array);
}

} // namespace torvel
