/*
 * Applies conversation moves to a small document and compares the resulting lists and homes. A
 * move that does not apply returns the document unchanged. One that does takes the key out of its
 * old list, seats it in the new one and records a home only where the automatic one would not do.
 */
#include "TorvelCore/Organization/Drops/PanelConversationMove.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

// Builds a move that is allowed as it stands, so that a test can break one condition. Group C is
// left out of the available groups on purpose.
ConversationMove move(std::string source, std::string destination, std::optional<long long> seat = std::nullopt) {
    ConversationMove m;
    m.key = "k";
    m.source = std::move(source);
    m.destination = std::move(destination);
    m.automaticHome = "auto";
    m.seat = seat;
    m.drawnKeys = {"a", "k"};
    m.retainedKeys = {"k", "a"};
    m.availableGroups = {"A", "B", "auto"};
    m.eligible = true;
    return m;
}

OrganizationEnvelope document() {
    OrganizationEnvelope d;
    d.cardOrder = {{"A", {"k", "x"}}, {"B", {"a"}}};
    d.homes = {{"k", "A"}};
    d.groups = {"A", "B"};
    return d;
}

} // namespace

TEST(PanelConversationMove, refusesMovesThatDoNotApply) {
    ConversationMove ineligible = move("A", "B");
    ineligible.eligible = false;
    ConversationMove absent = move("A", "B");
    absent.retainedKeys = {"a"};
    ConversationMove closed = move("A", "C");
    // Each of the three fails for one reason: not eligible, key not retained, or destination not
    // available.
    for (const ConversationMove& m : {ineligible, absent, closed}) {
        EXPECT_EQ(PanelConversationMove::apply(m, document()), document());
    }
}

TEST(PanelConversationMove, movesTheCardsOrderAndHome) {
    // Seat 0 puts k ahead of a in B. The key x stays in A although it is neither drawn nor
    // retained.
    const OrganizationEnvelope toB = PanelConversationMove::apply(move("A", "B", 0), document());
    EXPECT_EQ(toB.cardOrder, (std::map<std::string, std::vector<std::string>>{{"A", {"x"}}, {"B", {"k", "a"}}}));
    EXPECT_EQ(toB.homes, (std::map<std::string, std::string>{{"k", "B"}}));
    EXPECT_EQ(toB.groups, document().groups);

    const OrganizationEnvelope toAuto = PanelConversationMove::apply(move("A", "auto"), document());
    EXPECT_TRUE(toAuto.homes.empty()) << "the automatic home needs no home entry";
    EXPECT_EQ(toAuto.cardOrder.at("auto"), std::vector<std::string>{"k"});

    OrganizationEnvelope inside = document();
    // Both keys must be in A for a reorder to show. Moving k to seat 0 turns a, k into k, a and
    // leaves its home as it was.
    inside.cardOrder["A"] = {"a", "k"};
    const OrganizationEnvelope reordered = PanelConversationMove::apply(move("A", "A", 0), inside);
    EXPECT_EQ(reordered.cardOrder.at("A"), (std::vector<std::string>{"k", "a"}));
    EXPECT_EQ(reordered.homes, inside.homes);
}
