/*
 * Feeds hand-built old-layout inputs to PanelOrganizationMigration::migrate and compares the
 * returned envelope with the groups, folds, homes and card lists that should survive. Old labels
 * and card keys are linked to new ones through conversation ids, so most inputs pair an old
 * mapping with a new one and name the retained conversations. The last test leaves migrate aside
 * and checks that the input itself survives a round trip through JSON.
 */
#include "TorvelCore/Organization/Grouping/PanelFamily.h"
#include "TorvelCore/Organization/Document/PanelOrganizationMigration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

using Labels = std::vector<std::string>;

std::string family(const std::string& source) { return PanelFamily::header(source); }

} // namespace

TEST(PanelOrganizationMigration, carriesLabelsOverOrThroughTheirConversations) {
    EXPECT_EQ(PanelOrganizationMigration::migrate({}), OrganizationEnvelope{});

    OrganizationMigrationInput dropped;
    // Neither label has a conversation here. The plain one is carried over as it stands, while the
    // "No workspace" one is dropped.
    dropped.oldGroupOrder = {"A", "No workspace \u00B7 Terminal"};
    EXPECT_EQ(PanelOrganizationMigration::migrate(dropped).groups, Labels{"A"});

    OrganizationMigrationInput split;
    // "old" has split, so both family headers take its place ahead of "B". Claude precedes codex
    // although c1 maps to codex, which is the order PanelFamily::seatName gives them.
    split.oldGroupOrder = {"old", "B"};
    split.oldGroupByConversation = {{"c1", "old"}, {"c2", "old"}};
    split.newGroupByConversation = {{"c1", family("codex")}, {"c2", family("claude")}};
    split.retainedConversations = {"c1", "c2"};
    EXPECT_EQ(PanelOrganizationMigration::migrate(split).groups, (Labels{family("claude"), family("codex"), "B"}));

    OrganizationMigrationInput many;
    // Starting at 100 gives the labels g100 to g159. The limit of 48 keeps the front of the list,
    // so g147 is the last one left, and the pins are cut to the same length.
    for (int i = 0; i < 60; ++i) many.oldGroupOrder.push_back("g" + std::to_string(100 + i));
    many.oldPinnedGroups = many.oldGroupOrder;
    const OrganizationEnvelope cut = PanelOrganizationMigration::migrate(many);
    ASSERT_EQ(cut.groups.size(), 48u);
    EXPECT_EQ(cut.groups.back(), "g147");
    EXPECT_EQ(cut.pinnedGroups.size(), 48u);
}

TEST(PanelOrganizationMigration, foldsANewGroupOnlyWhenEveryFeederWasFolded) {
    OrganizationMigrationInput input;
    // "mixed" is fed by A, which is folded, and B, which is not, so it stays open. "folded" is fed
    // by C and D, both folded.
    input.oldGroupByConversation = {{"c1", "A"}, {"c2", "B"}, {"c3", "C"}, {"c4", "D"}};
    input.newGroupByConversation = {{"c1", "mixed"}, {"c2", "mixed"}, {"c3", "folded"}, {"c4", "folded"}};
    input.retainedConversations = {"c1", "c2", "c3", "c4"};
    input.oldFoldedGroups = {"A", "C", "D"};
    EXPECT_EQ(PanelOrganizationMigration::migrate(input).foldedGroups, std::set<std::string>{"folded"});
}

TEST(PanelOrganizationMigration, setsHomesAsideWhenTheyConflictOrAreAmbiguous) {
    OrganizationMigrationInput input;
    // C ends with no home at all: h1 and h2 disagree about it, and h3 is set aside although it
    // repeats h1's group. For h5, conversation Y shows that "moved" became "new", so D gets "new"
    // even though D has no new group of its own.
    input.oldHomes = {{"h1", "A"}, {"h2", "B"}, {"h3", "A"}, {"h4", "gone"}, {"h5", "moved"}, {"h6", "A"}};
    input.currentConversationsByOldHomeKey = {{"h1", {"C"}}, {"h2", {"C"}}, {"h3", {"C"}}, {"h5", {"D"}}, {"h6", {"E"}}};
    input.newGroupByConversation = {{"C", "A"}, {"X", "B"}, {"Y", "new"}};
    input.oldGroupByConversation = {{"Y", "moved"}};
    input.retainedConversations = {"C", "D", "X", "Y"};
    const OrganizationEnvelope document = PanelOrganizationMigration::migrate(input);
    EXPECT_EQ(document.homes, (std::map<std::string, std::string>{{"D", "new"}}));
    EXPECT_EQ(document.inactiveLegacyHomes,
              (std::map<std::string, std::string>{{"h2", "B"}, {"h3", "A"}, {"h4", "gone"}}))
        << "h1 set the first home and stays unrecorded; h6 stands for no present conversation";
}

TEST(PanelOrganizationMigration, translatesCardKeysAndTrimsUnretainedOnes) {
    OrganizationMigrationInput input;
    // s1 becomes c1 and stays in A, s2 becomes c2 and follows its conversation to B, and "legacy"
    // has no conversation to translate it.
    input.oldCards = {{"A", {"s1", "legacy", "s2"}}};
    input.conversationByOldCard = {{"s1", "c1"}, {"s2", "c2"}};
    input.newGroupByConversation = {{"c1", "A"}, {"c2", "B"}};
    input.retainedConversations = {"c1", "c2"};
    const OrganizationEnvelope document = PanelOrganizationMigration::migrate(input);
    EXPECT_EQ(document.cardOrder,
              (std::map<std::string, std::vector<std::string>>{{"A", {"c1", "legacy"}}, {"B", {"c2"}}}))
        << "a key whose group cannot be decided stays in its old label's list";

    OrganizationMigrationInput crowded;
    for (int i = 0; i < 48; ++i) crowded.oldCards["A"].push_back("u" + std::to_string(i));
    // The extra key makes 49, none of them retained. Trimming to 48 removes the key at the front,
    // unlike the group list above, which loses its end.
    crowded.oldCards["A"].insert(crowded.oldCards["A"].begin(), "first");
    const OrganizationEnvelope trimmed = PanelOrganizationMigration::migrate(crowded);
    const auto& list = trimmed.cardOrder.at("A");
    EXPECT_EQ(list.size(), 48u);
    EXPECT_EQ(list.front(), "u0");
}

TEST(PanelOrganizationMigration, snapshotNeedsAllElevenMembers) {
    OrganizationMigrationInput input;
    input.oldFoldedGroups = {"b", "a"};
    input.currentConversationsByOldHomeKey = {{"h", {"c2", "c1"}}};
    input.retainedConversations = {"c1"};
    const JSON json = input.toJSON();
    EXPECT_EQ(json.size(), 11u);
    EXPECT_EQ(OrganizationMigrationInput::fromJSON(json), input);
    for (const auto& [member, value] : json.items()) {
        // A fresh copy each time leaves exactly one member out and keeps the object being iterated
        // unchanged.
        JSON missing = json;
        missing.erase(member);
        EXPECT_EQ(OrganizationMigrationInput::fromJSON(missing), std::nullopt) << member;
    }
}
