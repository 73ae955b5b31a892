/*
 * A found child session is handed to the routing, which looks up the chain of spawning threads for
 * a card and makes the child a row there; a false result leaves the find to the ordinary merge.
 * The fake host holds the cards, the spawn edges and a log of calls that called() searches. The
 * family has a gap in the middle: the child's direct parent has no card, so the row must go to the
 * grandparent. The later tests call the steps on their own: the search for a target, the filling
 * of a card's empty fields and the handing up of rows. Time stands still at testNow, which makes
 * ages exact.
 */
#include "Torvel/Codex/CodexSubsessionRouting.h"

#include "TorvelTests/Persistence/FakeSubagentFoldingHost.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::FakeSubagentFoldingHost;

// This is 2027-01-15 08:00:00 UTC, and the ages in the tests are counted back from it.
const TimePoint testNow = timePointFromSecondsSince1970(1'800'000'000);

// By default the child is in the middle of a turn. The age is in seconds before testNow, so
// helperFind(10) is a child that wrote ten seconds ago.
DiscoveredSession helperFind(double modifiedAgo, std::optional<ConversationTurnStatus> turn = ConversationTurnStatus::processing) {
    DiscoveredSession child;
    child.sessionId = "child";
    child.source = "codex";
    child.parentSessionId = "parent";
    child.agentType = "explorer";
    child.agentNickname = "Ada";
    child.turnStatus = turn;
    child.modifiedAt = addingSeconds(testNow, -modifiedAgo);
    return child;
}

// A grandparent card "gp" idle for a minute, above a parent thread that has no card.
struct Family : FakeSubagentFoldingHost {
    Family() : FakeSubagentFoldingHost(testNow) {
        SessionSnapshot& grandparent = add("gp", "codex");
        grandparent.providerSessionId = "gp";
        // The card has been idle for 60 seconds, so a child seen 10 seconds ago is newer and can
        // move its last activity forward.
        grandparent.setStatus(AgentActivity::idle, addingSeconds(testNow, -60));
        grandparent.lastActivity = addingSeconds(testNow, -60);
        // The key is the spawned thread and the first member of the value is the thread that
        // spawned it, so the search steps from "parent" up to "gp".
        spawnEdges["parent"] = CodexSubagentMetadata{"gp", std::nullopt, std::nullopt};
    }
    bool route(const DiscoveredSession& child) { return CodexSubsessionRouting::routeDiscoveredSubsessionIfNeeded(*this, child, {}); }
};

TEST(CodexSubsessionRouting, aLiveGrandchildBecomesAWorkingRowOfTheGrandparentWhichWakes) {
    Family family;
    ASSERT_TRUE(family.route(helperFind(10)));
    const SessionSnapshot& gp = family.cards.at("gp");
    ASSERT_TRUE(gp.subagents.contains("child"));
    EXPECT_EQ(gp.subagents.at("child").status, AgentActivity::working);
    EXPECT_EQ(gp.subagents.at("child").agentType, "explorer");
    EXPECT_EQ(gp.subagents.at("child").toolDescription, "Ada");
    EXPECT_TRUE(family.called("turn gp"));
    EXPECT_EQ(gp.currentTool, "Agent");
    EXPECT_EQ(gp.toolDescription, "Ada");
    // The card takes the child's own time, 10 seconds ago, in place of its 60; it does not take
    // the moment of routing.
    EXPECT_EQ(gp.lastActivity, addingSeconds(testNow, -10));
    EXPECT_EQ(family.active, "gp");
    EXPECT_TRUE(family.called("presence child explorer in gp running"));
}

TEST(CodexSubsessionRouting, rowOutcomesFollowTheChildAndTheParent) {
    struct Case {
        const char* name;
        double modifiedAgo;
        std::optional<ConversationTurnStatus> turn;
        AgentActivity parentStatus;
        bool archived;
        AgentActivity row;
        bool turnActivity;
        bool becomesActive;
    };
    // The row's status and the parent's reaction are decided apart. A parent that waits for the
    // user gets a working row and becomes active, but no turn is marked on it, so its wait stays
    // visible. An archived parent keeps even a live child at rest.
    const std::vector<Case> cases = {
        {"quiet for 400 s", 400, ConversationTurnStatus::processing, AgentActivity::idle, false, AgentActivity::idle, false, false},
        {"its turn ended", 10, ConversationTurnStatus::idle, AgentActivity::idle, false, AgentActivity::idle, false, false},
        {"parent waits for the user", 10, ConversationTurnStatus::processing, AgentActivity::needsInput, false,
         AgentActivity::working, false, true},
        {"parent archived", 10, ConversationTurnStatus::processing, AgentActivity::idle, true, AgentActivity::idle, false,
         false},
    };
    for (const Case& c : cases) {
        Family family;
        family.cards.at("gp").setStatus(c.parentStatus, addingSeconds(testNow, -60));
        family.cards.at("gp").archived = c.archived;
        ASSERT_TRUE(family.route(helperFind(c.modifiedAgo, c.turn))) << c.name;
        EXPECT_EQ(family.cards.at("gp").subagents.at("child").status, c.row) << c.name;
        EXPECT_EQ(family.called("turn gp"), c.turnActivity) << c.name;
        // The tool stays unset in all four cases, also where the row works; the idle parent of the
        // test above does get "Agent".
        EXPECT_FALSE(family.cards.at("gp").currentTool) << c.name;
        EXPECT_EQ(family.active.has_value(), c.becomesActive) << c.name;
    }
}

TEST(CodexSubsessionRouting, aStandaloneChildCardIsWithdrawnWithWhatItHolds) {
    Family family;
    SessionSnapshot& own = family.add("child", "codex");
    // The child has a row of its own, which would be lost with its card if it were not moved up.
    own.subagents.insert_or_assign("grandkid", SubagentState("grandkid", "worker", family.fixedClock));
    family.heldAsks.insert("child");
    ASSERT_TRUE(family.route(helperFind(10)));
    EXPECT_FALSE(family.cards.contains("child"));
    EXPECT_TRUE(family.called("carry child > gp as -"));
    EXPECT_TRUE(family.called("failure child > gp"));
    EXPECT_TRUE(family.called("reminder child > gp"));
    EXPECT_TRUE(family.cards.at("gp").subagents.contains("grandkid")) << "its own rows go up too";

    // Under an archived parent the failure is acknowledged, not handed on.
    Family archived;
    archived.cards.at("gp").archived = true;
    archived.add("child", "codex");
    ASSERT_TRUE(archived.route(helperFind(10)));
    EXPECT_TRUE(archived.called("acknowledge child"));
    EXPECT_FALSE(archived.called("failure child > gp"));

    // Asks that cannot move keep the card where it is, and the find is still handled.
    Family stuck;
    stuck.add("child", "codex");
    // The host is told that this child's asks cannot be moved, which must stop the withdrawal
    // before anything else changes.
    stuck.stuckAsks.insert("child");
    EXPECT_TRUE(stuck.route(helperFind(10)));
    EXPECT_TRUE(stuck.cards.contains("child"));
    // There is no row either, so the child does not show up twice, as a card and as a row.
    EXPECT_FALSE(stuck.cards.at("gp").subagents.contains("child"));
}

TEST(CodexSubsessionRouting, aClosedChildLeavesItsParentsRows) {
    Family family;
    family.cards.at("gp").subagents.insert_or_assign("child", SubagentState("child", "explorer", family.fixedClock));
    DiscoveredSession closed = helperFind(10);
    // The closed status outweighs the rest of the find: a processing turn 10 seconds ago would
    // otherwise give a working row.
    closed.subagentStatus = "Closed";
    ASSERT_TRUE(family.route(closed));
    EXPECT_FALSE(family.cards.at("gp").subagents.contains("child"));
    EXPECT_FALSE(family.called("turn gp"));
}

TEST(CodexSubsessionRouting, findsWithoutAnAncestorCardAreLeftToTheMerge) {
    Family family;
    DiscoveredSession notCodex = helperFind(10);
    notCodex.source = "claude";
    EXPECT_FALSE(family.route(notCodex));
    DiscoveredSession orphan = helperFind(10);
    // Nothing is known of this parent, neither a card nor a spawn edge, so the search ends at its
    // first step.
    orphan.parentSessionId = "stranger";
    EXPECT_FALSE(family.route(orphan));
    // A loop in the ancestry: A spawned by B, B spawned by A.
    family.spawnEdges["a"] = CodexSubagentMetadata{"b", std::nullopt, std::nullopt};
    family.spawnEdges["b"] = CodexSubagentMetadata{"a", std::nullopt, std::nullopt};
    DiscoveredSession looped = helperFind(10);
    looped.parentSessionId = "a";
    // The edges lead from a to b and back to a. The search has to end by itself and report no
    // target.
    EXPECT_FALSE(family.route(looped));
    // Longer than eight ids without a card.
    for (int step = 0; step < 9; ++step) {
        family.spawnEdges["t" + std::to_string(step)] = CodexSubagentMetadata{"t" + std::to_string(step + 1), {}, {}};
    }
    // The chain runs t0, t1 and so on to t9 and then gp. From t2 the ids t2 to t9 are already
    // eight and gp would be the ninth, one too many; from t3 gp is the eighth and is found.
    family.spawnEdges["t9"] = CodexSubagentMetadata{"gp", {}, {}};
    SubagentFoldingHost::MetadataMemo memo;
    EXPECT_FALSE(CodexSubsessionRouting::codexFoldTarget(family, "t0", {}, memo));
    EXPECT_FALSE(CodexSubsessionRouting::codexFoldTarget(family, "t2", {}, memo)) << "the card is the ninth id";
    // The same memo served the two failed searches, which had already passed t3. Their failure
    // must not be remembered as the answer for t3 itself.
    EXPECT_EQ(CodexSubsessionRouting::codexFoldTarget(family, "t3", {}, memo), "gp");
    // The memo answers a second time without the database.
    const int reads = family.stateReads["t4"];
    // The walk from t3 went through t4, so its parent is in the memo and the count of state reads
    // must not rise.
    EXPECT_EQ(CodexSubsessionRouting::codexFoldTarget(family, "t4", {}, memo), "gp");
    EXPECT_EQ(family.stateReads["t4"], reads);
    // A card being withdrawn is passed over for its ancestor's.
    family.add("t9", "codex");
    EXPECT_EQ(CodexSubsessionRouting::codexFoldTarget(family, "t9", {"t9"}, memo), "gp");
}

TEST(CodexSubsessionRouting, fillsNeverReplaceWhatTheCardHas) {
    SessionSnapshot card(testNow, TorvelClock::system());
    card.source = "codex";
    EXPECT_TRUE(CodexSubsessionRouting::fillCodexCatalogueTitle(std::string("  Refactor the parser\n"), card));
    // The surrounding blanks and the newline are trimmed off before the title is stored.
    EXPECT_EQ(card.sessionTitle, "Refactor the parser");
    EXPECT_EQ(card.sessionTitleSource, SessionTitleSource::codexAppServerThreadName);
    EXPECT_FALSE(CodexSubsessionRouting::fillCodexCatalogueTitle(std::string("Other"), card));
    EXPECT_FALSE(CodexSubsessionRouting::fillCodexCatalogueTitle(std::string(" \n"), card));

    DiscoveredSession child = helperFind(10);
    child.codexRootThreadId = "root";
    card.providerSessionId = "child";
    EXPECT_TRUE(CodexSubsessionRouting::fillCodexParentThread(child, card));
    EXPECT_EQ(card.codexParentThreadId, "root") << "the root beats the direct parent";
    child.codexRootThreadId = "another";
    // The parent thread was filled with "root" before, so a later find that names another root
    // changes nothing.
    EXPECT_FALSE(CodexSubsessionRouting::fillCodexParentThread(child, card));
    SessionSnapshot root(testNow, TorvelClock::system());
    root.source = "codex";
    root.providerSessionId = "another";
    // Here the root id equals the card's own session id, and filling it in would make the thread
    // its own parent.
    EXPECT_FALSE(CodexSubsessionRouting::fillCodexParentThread(child, root)) << "the card is that thread";
}

TEST(CodexSubsessionRouting, handedUpRowsRestWhenNoLongerLiveAndNeverOverwriteTheParents) {
    FakeSubagentFoldingHost host(testNow);
    SessionSnapshot& parent = host.add("p", "codex", AgentActivity::working);
    SubagentState mine("a", "mine", host.fixedClock);
    parent.subagents.insert_or_assign("a", mine);
    SubagentState theirs("a", "theirs", host.fixedClock);
    SubagentState stale("b", "stale", host.fixedClock);
    // At 301 seconds the row counts as no longer live, so it must go to rest and drop its "Bash"
    // tool on the way up.
    stale.lastEventAt = addingSeconds(testNow, -301);
    stale.currentTool = "Bash";
    SubagentState fresh("c", "fresh", host.fixedClock);
    // This is a copy taken before the call, as "parent" refers to the card in the host, which the
    // call changes.
    const SessionSnapshot before = parent;
    CodexSubsessionRouting::handUpHeldRows(host, {{"a", theirs}, {"b", stale}, {"c", fresh}}, "p", before, testNow);
    const auto& rows = host.cards.at("p").subagents;
    // Both sides have a row with the id "a"; the parent's own is kept and the one handed up is
    // dropped.
    EXPECT_EQ(rows.at("a").agentType, "mine");
    EXPECT_EQ(rows.at("b").status, AgentActivity::idle);
    EXPECT_FALSE(rows.at("b").currentTool);
    EXPECT_EQ(rows.at("c").status, AgentActivity::working);
}

} // namespace
} // namespace torvel
