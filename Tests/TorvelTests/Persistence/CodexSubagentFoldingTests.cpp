/*
 * Runs one folding pass over an in-memory host and checks that a Codex helper's card turns into a
 * subagent row of its parent's card. Each test fills the fake with cards, rollouts and spawn
 * edges, calls applyToKnownSessions once, then reads the cards and the recorded calls back. A
 * rollout names the parent first, with the state database as the second source. The returned bool
 * is true when a card was folded or withdrawn or the rollout sync had news, and false when the
 * pass left the cards as they were.
 */
#include "Torvel/Persistence/CodexSubagentFolding.h"

#include "TorvelTests/Persistence/FakeSubagentFoldingHost.h"

#include <gtest/gtest.h>

using namespace torvel;
using torvel::testing::FakeSubagentFoldingHost;

namespace {

// Every age below is an offset from this fixed instant, so 299 s and 301 s fall on their sides of
// a limit without a running clock.
const TimePoint now = timePointFromSecondsSince1970(1'738'314'300);

CodexRolloutMeta helperRollout(const std::string& parent, std::optional<std::string> type,
                               std::optional<std::string> nickname = std::nullopt) {
    return CodexRolloutMeta{"/work/app", CodexThreadKind::helper({parent, std::move(type), std::move(nickname)}),
                            std::nullopt};
}

// A parent thread "parent" with a card, and a helper card "helper" whose rollout names it.
struct Family {
    // The defaults give a live helper: 5 s is well inside the 300 s that the fake's
    // codexHelperIsLive allows, and a working parent needs no further condition.
    explicit Family(AgentActivity parentStatus = AgentActivity::working, double helperAge = 5)
        : host(now) {
        SessionSnapshot& parent = host.add("parent", "codex", parentStatus);
        // Older than the helper's default activity of 5 s ago, so a fold that takes the later of
        // the two times visibly moves this one.
        parent.lastActivity = addingSeconds(now, -120);
        // Matters once the parent is idle: the fake then calls a helper live only if it acted
        // after this moment, so 5 s ago passes and 90 s ago would not.
        parent.enteredBucketAt = addingSeconds(now, -60);
        SessionSnapshot& helper = host.add("helper", "codex", AgentActivity::working);
        helper.transcriptPath = "/rollouts/helper.jsonl";
        helper.currentTool = "exec_command";
        helper.toolDescription = "cargo test";
        helper.lastActivity = addingSeconds(now, -helperAge);
        // The key must equal the helper's transcriptPath exactly, because the fake finds a rollout
        // by its path. Role and nickname differ so that tests can tell which one ended up where.
        host.rollouts["/rollouts/helper.jsonl"] = helperRollout("parent", "explorer", "Ada");
    }
    SessionSnapshot& parent() { return host.cards.at("parent"); }
    FakeSubagentFoldingHost host;
};

} // namespace

TEST(CodexSubagentFolding, aLiveHelperBecomesARowOfItsParentAndHandsOverWhatItHolds) {
    Family family(AgentActivity::idle);
    // Without a held ask the fake writes no "carry" line, so the expected call list below depends
    // on this.
    family.host.heldAsks.insert("helper");
    // A row the helper holds itself would vanish with its card, so the fold has to pass it on. The
    // fake only records that call and adds no "grandchild" row to the parent.
    family.host.cards.at("helper").subagents.emplace("grandchild", SubagentState("grandchild", "worker", family.host.clock()));

    EXPECT_TRUE(CodexSubagentFolding::applyToKnownSessions(family.host));

    EXPECT_FALSE(family.host.cards.contains("helper"));
    const SessionSnapshot& parent = family.parent();
    const SubagentState& row = parent.subagents.at("helper");
    EXPECT_EQ(row.agentType, "explorer");
    EXPECT_EQ(row.status, AgentActivity::working);
    EXPECT_EQ(row.currentTool, "exec_command");
    EXPECT_EQ(row.toolDescription, "cargo test");
    EXPECT_EQ(row.lastEventAt, now) << "a new row starts now, later than the helper's last activity";
    EXPECT_EQ(parent.status, AgentActivity::working) << "an idle parent is stirred by its live helper";
    EXPECT_EQ(parent.currentTool, "Agent");
    // The parent's line shows the nickname, while the row's agentType shows the role "explorer".
    EXPECT_EQ(parent.toolDescription, "Ada");
    // The parent's own 120 s ago gives way to the helper's 5 s ago, the later of the two.
    EXPECT_EQ(parent.lastActivity, addingSeconds(now, -5));
    EXPECT_EQ(family.host.active, "parent");
    // The whole list is compared, so an extra, lacking or reordered call fails. The carrying comes
    // ahead of "withdraw helper", since asks, failure and reminder are still looked up under the
    // helper's key. "as -" means that no agent id goes along with the asks.
    EXPECT_EQ(family.host.calls,
              (std::vector<std::string>{"sync", "presence helper explorer in parent running", "carry helper > parent as -",
                                        "failure helper > parent", "reminder helper > parent", "withdraw helper",
                                        "hand up grandchild > parent", "turn parent"}));
}

// The table varies the helper's age, the parent's status and its archived flag, and follows them
// into both the row and the parent. A helper that is no longer live still folds, but as an idle
// row without a tool and without stirring its parent.
TEST(CodexSubagentFolding, howAHelpersAgeAndItsParentsStateShapeTheFold) {
    struct Case {
        const char* name;
        AgentActivity parentStatus;
        bool parentArchived;
        double helperAge;
        AgentActivity rowStatus;
        std::optional<std::string> rowTool;
        AgentActivity parentStatusAfter;
        std::optional<std::string> parentToolAfter;
        bool parentActive;
        bool failureAcknowledged;   // instead of moved to the parent
    };
    // The fake's limit is 300 s: 299 counts as live and 301 does not. A waiting parent gets a
    // working row and becomes active, yet keeps needsInput and "Bash", so its question is not
    // covered up. An archived parent makes even a helper of 5 s ago rest.
    const std::vector<Case> cases = {
        {"live under a working parent", AgentActivity::working, false, 299, AgentActivity::working, "exec_command",
         AgentActivity::working, "Agent", true, false},
        {"last active 301 s ago", AgentActivity::working, false, 301, AgentActivity::idle, std::nullopt,
         AgentActivity::working, "Bash", false, false},
        {"a parent waiting for the user", AgentActivity::needsInput, false, 5, AgentActivity::working, "exec_command",
         AgentActivity::needsInput, "Bash", true, false},
        {"an archived parent", AgentActivity::working, true, 5, AgentActivity::idle, std::nullopt,
         AgentActivity::working, "Bash", false, true},
    };
    for (const Case& c : cases) {
        Family family(c.parentStatus, c.helperAge);
        // Stands for the parent's own work: "Agent" afterwards means the fold stirred the parent,
        // "Bash" that it left the line alone.
        family.parent().currentTool = "Bash";
        family.parent().archived = c.parentArchived;
        // The parent's own last activity is later than the helper's, so only a stir makes it active.
        family.parent().lastActivity = now;

        EXPECT_TRUE(CodexSubagentFolding::applyToKnownSessions(family.host)) << c.name;
        const SessionSnapshot& parent = family.parent();
        ASSERT_TRUE(parent.subagents.contains("helper")) << c.name;
        const SubagentState& row = parent.subagents.at("helper");
        EXPECT_EQ(row.status, c.rowStatus) << c.name;
        EXPECT_EQ(row.currentTool, c.rowTool) << c.name;
        EXPECT_EQ(parent.status, c.parentStatusAfter) << c.name;
        EXPECT_EQ(parent.currentTool, c.parentToolAfter) << c.name;
        // The helper's earlier activity must never pull the parent's time back.
        EXPECT_EQ(parent.lastActivity, now) << c.name;
        EXPECT_EQ(family.host.active == "parent", c.parentActive) << c.name;
        // These two expectations exclude each other: the helper's failure is either acknowledged
        // or moved, since doing both or neither would settle it twice or lose it.
        EXPECT_EQ(family.host.called("acknowledge helper"), c.failureAcknowledged) << c.name;
        EXPECT_EQ(family.host.called("failure helper > parent"), !c.failureAcknowledged) << c.name;
    }
}

TEST(CodexSubagentFolding, aRowIsTypedByTheHelpersRoleElseItsNicknameElseAgent) {
    struct Case {
        std::optional<std::string> type;
        std::optional<std::string> nickname;
        std::string label;
    };
    for (const Case& c : std::vector<Case>{{"reviewer", "Bo", "reviewer"}, {std::nullopt, "Bo", "Bo"},
                                           {std::nullopt, std::nullopt, "Agent"}}) {
        Family family;
        // Replaces the rollout that Family stored under the same path, so "explorer" and "Ada"
        // play no part here.
        family.host.rollouts["/rollouts/helper.jsonl"] = helperRollout("parent", c.type, c.nickname);
        EXPECT_TRUE(CodexSubagentFolding::applyToKnownSessions(family.host));
        EXPECT_EQ(family.parent().subagents.at("helper").agentType, c.label);
    }
}

TEST(CodexSubagentFolding, aClosedHelperFoldsAwayAndLeavesNoRow) {
    // The status is matched without regard to case, hence three spellings of one word.
    for (const std::string status : {"closed", "CLOSED", "Closed"}) {
        Family family;
        // The row exists before the pass, so its absence afterwards shows that it was removed and
        // not merely never made.
        family.parent().subagents.emplace("helper", SubagentState("helper", "explorer", family.host.clock()));
        family.host.spawnStatus["helper"] = status;
        EXPECT_TRUE(CodexSubagentFolding::applyToKnownSessions(family.host)) << status;
        EXPECT_FALSE(family.host.cards.contains("helper")) << status;
        EXPECT_FALSE(family.parent().subagents.contains("helper")) << status;
        EXPECT_EQ(family.parent().currentTool, std::nullopt) << status << ": the parent is not stirred";
    }
    // The counterpart: a status of "open" folds the helper in the usual way and leaves its row.
    Family open;
    open.host.spawnStatus["helper"] = "open";
    EXPECT_TRUE(CodexSubagentFolding::applyToKnownSessions(open.host));
    EXPECT_TRUE(open.parent().subagents.contains("helper"));
}

TEST(CodexSubagentFolding, internalThreadsAreWithdrawnUnlessTheyHoldAsks) {
    FakeSubagentFoldingHost host(now);
    host.add("parent", "codex");
    // Both cards get the same kind of rollout and differ only in the held ask added below, so that
    // alone explains why one of them stays.
    for (const std::string key : {"internal", "internal-asking"}) {
        host.add(key, "codex").transcriptPath = "/rollouts/" + key + ".jsonl";
        host.rollouts["/rollouts/" + key + ".jsonl"] =
            CodexRolloutMeta{std::nullopt, CodexThreadKind::internal("memory"), std::nullopt};
    }
    host.heldAsks.insert("internal-asking");
    EXPECT_TRUE(CodexSubagentFolding::applyToKnownSessions(host));
    EXPECT_FALSE(host.cards.contains("internal"));
    EXPECT_TRUE(host.cards.contains("internal-asking"));
    EXPECT_TRUE(host.cards.at("parent").subagents.empty()) << "an internal thread is never folded";
    // There is no parent to move an unseen failure to, so it is acknowledged before the card goes.
    EXPECT_TRUE(host.called("acknowledge internal"));
    EXPECT_FALSE(host.stateReads.contains("internal")) << "the rollout decided";
}

TEST(CodexSubagentFolding, theStateDatabaseDecidesOnlyWhereTheRolloutLeavesTheQuestionOpen) {
    FakeSubagentFoldingHost host(now);
    host.add("parent", "codex");
    host.add("no-rollout", "codex");                                   // no transcript path
    host.add("user-thread", "codex").transcriptPath = "/rollouts/user.jsonl";
    // The path is set but the fake has no rollout for it, which reads as nullopt and sends the
    // question to the state database.
    host.add("unreadable", "codex").transcriptPath = "/rollouts/missing.jsonl";
    host.add("helper", "codex").transcriptPath = "/rollouts/helper.jsonl";
    SessionSnapshot& archived = host.add("archived", "codex");
    archived.archived = true;
    archived.transcriptPath = "/rollouts/archived.jsonl";
    host.add("done", "codex").manuallyDone = true;
    host.add("claude", "claude");
    host.rollouts["/rollouts/user.jsonl"] = CodexRolloutMeta{std::nullopt, CodexThreadKind::user(), std::nullopt};
    host.rollouts["/rollouts/helper.jsonl"] = helperRollout("parent", "worker");
    // The only source that names a parent for this card, as it has no transcript path to read.
    host.spawnEdges["no-rollout"] = CodexSubagentMetadata{"parent", "from-state", std::nullopt};

    EXPECT_TRUE(CodexSubagentFolding::applyToKnownSessions(host));
    // Comparing the whole map also proves who was not asked: "helper", "archived", "done" and
    // "claude" have no entry. "user-thread" has one, so a rollout that says user still leaves the
    // question open.
    EXPECT_EQ(host.stateReads,
              (std::map<std::string, int>{{"no-rollout", 1}, {"parent", 1}, {"unreadable", 1}, {"user-thread", 1}}))
        << "each thread is looked up once; the helper's rollout decided";
    EXPECT_EQ(host.cards.at("parent").subagents.at("no-rollout").agentType, "from-state");
    EXPECT_TRUE(host.cards.at("parent").subagents.contains("helper"));
    EXPECT_TRUE(host.cards.contains("archived")) << "archived and hand-done cards are neither read nor folded";
    EXPECT_TRUE(host.cards.contains("done"));
    EXPECT_FALSE(host.rolloutReads.contains("/rollouts/archived.jsonl"));
}

TEST(CodexSubagentFolding, helpersWithoutAPlaceToGoStay) {
    {
        // The parent thread has no card, but its own parent has: the helper folds there.
        Family family;
        family.host.rollouts["/rollouts/helper.jsonl"] = helperRollout("middle", "explorer");
        // The search takes two steps: "middle" has no card, its spawn edge names "parent", and
        // that thread has one.
        family.host.spawnEdges["middle"] = CodexSubagentMetadata{"parent", std::nullopt, std::nullopt};
        EXPECT_TRUE(CodexSubagentFolding::applyToKnownSessions(family.host)) << "no card of the middle thread";
        EXPECT_FALSE(family.host.cards.contains("helper"));
        EXPECT_TRUE(family.parent().subagents.contains("helper"));
    }
    {
        Family family;
        // Neither a card nor a spawn edge exists for "gone", so the search for a target ends with
        // nothing.
        family.host.rollouts["/rollouts/helper.jsonl"] = helperRollout("gone", "explorer");
        EXPECT_FALSE(CodexSubagentFolding::applyToKnownSessions(family.host));
        EXPECT_TRUE(family.host.cards.contains("helper")) << "no card of the parent thread";
    }
    {
        Family family;
        family.host.pendingAppAsks.insert("helper");
        EXPECT_FALSE(CodexSubagentFolding::applyToKnownSessions(family.host));
        EXPECT_TRUE(family.host.cards.contains("helper")) << "a pending Codex app ask keeps the card";
    }
    {
        Family family;
        family.host.heldAsks.insert("helper");
        // Makes the fake refuse the carry, so the fold has to give up before it withdraws the
        // card.
        family.host.stuckAsks.insert("helper");
        EXPECT_FALSE(CodexSubagentFolding::applyToKnownSessions(family.host));
        EXPECT_TRUE(family.host.cards.contains("helper")) << "held asks that cannot be carried keep the card";
        // A fold that gives up must leave no row either, or the helper would show both as a card
        // and as a row.
        EXPECT_TRUE(family.parent().subagents.empty());
    }
    {
        Family family;
        family.host.syncAnswer = true;
        // With no rollout nothing can fold, so the true result can come only from syncAnswer.
        family.host.rollouts.clear();
        EXPECT_TRUE(CodexSubagentFolding::applyToKnownSessions(family.host)) << "the rollout sync's news counts";
    }
}
