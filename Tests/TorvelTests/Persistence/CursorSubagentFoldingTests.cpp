/*
 * Runs the Cursor folding pass over an in-memory host. A Cursor card whose transcript lies in
 * another conversation's "subagents" folder folds into that conversation's card, which is made
 * from the child if there is none. The child's status and the closed ids on either side decide
 * whether a row remains. In contrast to the Codex pass, the parent comes from the path alone, and
 * the sync runs after the folds, and not at all when nothing folded.
 */
#include "Torvel/Persistence/CursorSubagentFolding.h"

#include "TorvelTests/Persistence/FakeSubagentFoldingHost.h"

#include <gtest/gtest.h>

using namespace torvel;
using torvel::testing::FakeSubagentFoldingHost;

namespace {

const std::string parentId = "0a1b2c3d-0000-4000-8000-00000000abcd";
// The folder ahead of "subagents" names the parent conversation. This constant is built from
// parentId and must stay below it, since constants of one source file are initialized in the order
// they are defined.
const std::string transcript =
    "/home/u/.cursor/projects/work-app/agent-transcripts/" + parentId + "/subagents/child-1.jsonl";
const TimePoint now = timePointFromSecondsSince1970(1'738'314'300);

} // namespace

TEST(CursorSubagentFolding, aWorkingSubagentWithoutAParentCardMakesOneThatCarriesItsRow) {
    FakeSubagentFoldingHost host(now);
    // No card for parentId is added, so everything the parent shows after the pass was taken from
    // this child.
    SessionSnapshot& child = host.add("child-1", "cursor", AgentActivity::working);
    child.transcriptPath = transcript;
    child.cwd = "/work/app";
    child.model = "gpt-5";
    child.termApp = "kitty";
    child.termBundleId = "net.kovidgoyal.kitty";
    child.currentTool = "Edit";
    child.toolDescription = "src/main.cpp";
    child.lastActivity = addingSeconds(now, -5);
    child.openPrompts = {};

    EXPECT_TRUE(CursorSubagentFolding::applyToKnownSessions(host));

    ASSERT_FALSE(host.cards.contains("child-1"));
    ASSERT_TRUE(host.cards.contains(parentId)) << "the parent id is the new card's key";
    const SessionSnapshot& parent = host.cards.at(parentId);
    EXPECT_EQ(parent.providerSessionId, parentId);
    EXPECT_EQ(parent.source, "cursor");
    EXPECT_EQ(parent.cwd, "/work/app");
    EXPECT_EQ(parent.model, "gpt-5");
    EXPECT_EQ(parent.termApp, "kitty");
    EXPECT_EQ(parent.termBundleId, "net.kovidgoyal.kitty");
    // The new card keeps the child's path, which still names parentId as parent. On a later pass
    // this card is its own parent, a case that cardsThatCannotFoldStayAsTheyAre covers.
    EXPECT_EQ(parent.transcriptPath, transcript);
    ASSERT_EQ(parent.subagents.size(), 1u);
    const SubagentState& row = parent.subagents.at("child-1");
    // A fixed label serves as the row's type, and as the parent's tool description too.
    EXPECT_EQ(row.agentType, "cursor-subagent");
    EXPECT_EQ(row.status, AgentActivity::working);
    EXPECT_EQ(row.currentTool, "Edit");
    EXPECT_EQ(row.toolDescription, "src/main.cpp");
    EXPECT_EQ(parent.currentTool, "Agent");
    EXPECT_EQ(parent.toolDescription, "cursor-subagent");
    EXPECT_EQ(host.active, parentId);
    // The order matters: failure and reminder move while the child's key still stands, then the
    // child is withdrawn, then the parent is tailed and stirred, and the sync closes the pass. No
    // "carry" line appears because this child holds no asks.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"settle undo", "failure child-1 > " + parentId,
                                                    "reminder child-1 > " + parentId, "withdraw child-1",
                                                    "tail " + parentId, "turn " + parentId, "sync"}));
}

// The child's card goes in every case. A row stays, and the parent becomes active, only if the
// child is working or waiting and neither side lists its id as closed.
TEST(CursorSubagentFolding, whatTheChildsStateLeavesInItsParent) {
    struct Case {
        const char* name;
        AgentActivity childStatus;
        bool closedOnChild;      // its own closed ids hold its id
        bool closedOnParent;     // the parent's closed ids hold it
        bool row;                // a subagent row is left in the parent
        bool parentActive;
    };
    // The last two cases use a working child on purpose: a closed id outweighs the status,
    // whichever card holds it.
    const std::vector<Case> cases = {
        {"working", AgentActivity::working, false, false, true, true},
        {"waiting for the user", AgentActivity::needsInput, false, false, true, true},
        {"finished", AgentActivity::finishedFlare, false, false, false, false},
        {"idle", AgentActivity::idle, false, false, false, false},
        {"closed by its own record", AgentActivity::working, true, false, false, false},
        {"closed by its parent's record", AgentActivity::working, false, true, false, false},
    };
    for (const Case& c : cases) {
        FakeSubagentFoldingHost host(now);
        SessionSnapshot& parent = host.add(parentId, "cursor", AgentActivity::idle);
        if (c.closedOnParent) parent.closedSubagentIds.insert("child-1");
        // The other source name that folds, next to the plain "cursor" of the other tests.
        SessionSnapshot& child = host.add("child-1", "cursor-cli", c.childStatus);
        child.transcriptPath = transcript;
        if (c.closedOnChild) child.closedSubagentIds.insert("child-1");

        EXPECT_TRUE(CursorSubagentFolding::applyToKnownSessions(host)) << c.name;
        EXPECT_FALSE(host.cards.contains("child-1")) << c.name;
        EXPECT_EQ(host.cards.at(parentId).subagents.contains("child-1"), c.row) << c.name;
        EXPECT_EQ(host.active == parentId, c.parentActive) << c.name;
        // An id closed only on the child must reach the parent's record, or it would be lost with
        // the child's card. In the cases without a closed id the parent must not gain one.
        EXPECT_EQ(host.cards.at(parentId).closedSubagentIds.contains("child-1"), c.closedOnChild || c.closedOnParent)
            << c.name;
    }
}

// A closed child still gets its parent made, but does not stir it: the new card is idle although
// the child was working. The closed id it holds is what denies a row to that child should it turn
// up again.
TEST(CursorSubagentFolding, aClosedSubagentWithoutAParentMakesAnIdleOne) {
    FakeSubagentFoldingHost host(now);
    SessionSnapshot& child = host.add("child-1", "cursor", AgentActivity::working);
    child.transcriptPath = transcript;
    child.closedSubagentIds.insert("child-1");
    EXPECT_TRUE(CursorSubagentFolding::applyToKnownSessions(host));
    const SessionSnapshot& parent = host.cards.at(parentId);
    EXPECT_EQ(parent.status, AgentActivity::idle);
    EXPECT_TRUE(parent.subagents.empty());
    EXPECT_TRUE(parent.closedSubagentIds.contains("child-1"));
}

// Unlike the Codex fold, which replaces a working parent's "Bash" by "Agent", this one fills in a
// tool only where the parent shows none.
TEST(CursorSubagentFolding, aParentKeepsWhatItShowsOfItsOwn) {
    struct Case {
        const char* name;
        AgentActivity parentStatus;
        std::optional<std::string> parentTool;
        AgentActivity expectedStatus;
        std::optional<std::string> expectedTool;
    };
    const std::vector<Case> cases = {
        {"waiting for the user", AgentActivity::needsInput, "AskQuestion", AgentActivity::needsInput, "AskQuestion"},
        {"working with a tool", AgentActivity::working, "Bash", AgentActivity::working, "Bash"},
        {"idle without one", AgentActivity::idle, std::nullopt, AgentActivity::working, "Agent"},
    };
    for (const Case& c : cases) {
        FakeSubagentFoldingHost host(now);
        SessionSnapshot& parent = host.add("parent-card", "cursor", c.parentStatus);
        // The card's key is not the conversation id, so the parent can be found only through its
        // provider id.
        parent.providerSessionId = parentId;
        parent.currentTool = c.parentTool;
        parent.lastActivity = addingSeconds(now, -60);
        SessionSnapshot& child = host.add("child-1", "cursor", AgentActivity::working);
        child.transcriptPath = transcript;
        child.lastActivity = addingSeconds(now, -1);

        EXPECT_TRUE(CursorSubagentFolding::applyToKnownSessions(host)) << c.name;
        const SessionSnapshot& folded = host.cards.at("parent-card");
        EXPECT_EQ(folded.status, c.expectedStatus) << c.name;
        EXPECT_EQ(folded.currentTool, c.expectedTool) << c.name;
        // 1 s ago beats the parent's 60 s ago, also for a parent that keeps its status and tool.
        EXPECT_EQ(folded.lastActivity, addingSeconds(now, -1)) << c.name << ": the child's later activity";
        EXPECT_EQ(folded.transcriptPath, transcript) << c.name << ": a parent without a transcript takes the child's";
        // Turn activity sets the card to working, so calling it for a waiting parent would wipe
        // out needsInput.
        EXPECT_EQ(host.called("turn parent-card"), c.parentStatus != AgentActivity::needsInput) << c.name;
        EXPECT_TRUE(folded.subagents.contains("child-1")) << c.name;
    }
}

TEST(CursorSubagentFolding, cardsThatCannotFoldStayAsTheyAre) {
    {
        // Held asks need a parent card to go to.
        FakeSubagentFoldingHost host(now);
        host.add("child-1", "cursor").transcriptPath = transcript;
        host.heldAsks.insert("child-1");
        EXPECT_FALSE(CursorSubagentFolding::applyToKnownSessions(host));
        EXPECT_TRUE(host.cards.contains("child-1"));
        EXPECT_FALSE(host.cards.contains(parentId));
        // Comparing with an empty list also rules out "settle undo", which the fold in the first
        // test records before anything else.
        EXPECT_TRUE(host.calls.empty()) << "no sync after a pass that folded nothing";
    }
    {
        // Held asks that cannot be carried keep the child; the parent made for it stays.
        FakeSubagentFoldingHost host(now);
        host.add("child-1", "cursor").transcriptPath = transcript;
        host.add(parentId, "cursor", AgentActivity::idle);
        host.heldAsks.insert("child-1");
        // The parent card exists here, so the pass gets as far as carrying the asks, and the
        // refusal is what keeps the child.
        host.stuckAsks.insert("child-1");
        EXPECT_FALSE(CursorSubagentFolding::applyToKnownSessions(host));
        EXPECT_TRUE(host.cards.contains("child-1"));
    }
    {
        // No parent in the path, a parent that is the card itself, and other agents' cards.
        FakeSubagentFoldingHost host(now);
        host.add("plain", "cursor").transcriptPath = "/home/u/.cursor/projects/work-app/agent-transcripts/plain.jsonl";
        // The card's key equals the parent id in its path, so a fold would put the card into
        // itself.
        host.add(parentId, "cursor").transcriptPath = transcript;
        host.add("claude-child", "claude").transcriptPath = transcript;
        EXPECT_FALSE(CursorSubagentFolding::applyToKnownSessions(host));
        // Three cards went in and three remain, so no parent card was made on the side either.
        EXPECT_EQ(host.cards.size(), 3u);
    }
}

// The row and the carried asks both go under "child-key", not under the "child-1" of the
// transcript's file name.
TEST(CursorSubagentFolding, aChildKnownByItsCardKeyFoldsUnderThatKey) {
    FakeSubagentFoldingHost host(now);
    // Needed so that the lookup of parentId ends here: the fake tries card keys first, and without
    // this card it would match the child by its provider id.
    host.add(parentId, "cursor", AgentActivity::working);
    SessionSnapshot& child = host.add("child-key", "cursor", AgentActivity::working);
    // The provider id is the parent conversation itself, so only the card key names a child.
    child.providerSessionId = parentId;
    child.transcriptPath = transcript;
    host.heldAsks.insert("child-key");
    EXPECT_TRUE(CursorSubagentFolding::applyToKnownSessions(host));
    EXPECT_TRUE(host.cards.at(parentId).subagents.contains("child-key"));
    // The asks are carried with the row's id, whereas the Codex fold passes none and is recorded
    // "as -".
    EXPECT_TRUE(host.called("carry child-key > " + parentId + " as child-key"));
}
