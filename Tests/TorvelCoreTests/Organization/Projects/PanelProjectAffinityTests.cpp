/*
 * Checks how one project group is chosen for a session from its own workspace, the matches found
 * and an earlier answer. A non-empty own workspace wins outright, then the strongest match, and
 * the prior is consulted only when those leave a tie or nothing. Each row builds the whole input
 * by position, so the order of the fields matters when a row is added.
 */
#include "TorvelCore/Organization/Projects/PanelProjectAffinity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

// An own workspace is also reported with this strength, which is why that row expects
// strong("ws").
ProjectMatch strong(std::string group) { return {std::move(group), AffinityStrength::directRoot}; }
ProjectMatch weak(std::string group) { return {std::move(group), AffinityStrength::commonRepository}; }

} // namespace

TEST(PanelProjectAffinity, picksTheOneStrongestGroupOrLetsACompatiblePriorSettleATie) {
    struct Case {
        std::string name;
        ProjectAffinityInput input;
        std::optional<ProjectMatch> expected;
    };
    // Strength beats number: one strong A wins over two weak B. Repeats of one group are no tie. A
    // prior settles a tie only if it equals a tied match in both group and strength, so
    // strong("B") cannot decide between weak A and weak B. With no matches at all, a compatible
    // prior is kept as it is.
    const std::vector<Case> cases{
        {"own workspace", {"ws", {strong("A")}, ProjectReadState::verified, std::nullopt, false}, strong("ws")},
        {"empty own workspace", {"", {weak("A")}, ProjectReadState::verified, std::nullopt, false}, weak("A")},
        {"strong outweighs", {std::nullopt, {strong("A"), weak("B"), weak("B")}, ProjectReadState::verified, std::nullopt, false}, strong("A")},
        {"tie without prior", {std::nullopt, {weak("A"), weak("B")}, ProjectReadState::verified, std::nullopt, false}, std::nullopt},
        {"tie settled by prior", {std::nullopt, {weak("A"), weak("B")}, ProjectReadState::verified, weak("B"), true}, weak("B")},
        {"prior of other strength", {std::nullopt, {weak("A"), weak("B")}, ProjectReadState::verified, strong("B"), true}, std::nullopt},
        {"prior outside the tie", {std::nullopt, {weak("A"), weak("B")}, ProjectReadState::verified, weak("C"), true}, std::nullopt},
        {"first strongest", {std::nullopt, {weak("A"), strong("A"), weak("A")}, ProjectReadState::verified, std::nullopt, false}, strong("A")},
        {"one group two scopes", {std::nullopt, {strong("A"), strong("A")}, ProjectReadState::verified, std::nullopt, false}, strong("A")},
        {"no match, compatible prior", {std::nullopt, {}, ProjectReadState::verified, weak("A"), true}, weak("A")},
        {"no match, incompatible prior", {std::nullopt, {}, ProjectReadState::verified, weak("A"), false}, std::nullopt},
        {"new answer beats prior", {std::nullopt, {weak("A")}, ProjectReadState::verified, weak("B"), true}, weak("A")},
    };
    for (const Case& c : cases) EXPECT_EQ(PanelProjectAffinity::resolve(c.input), c.expected) << c.name;
}
