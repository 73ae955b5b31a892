/*
 * Exercises how prompts, answers, clock ticks and subagent asks change a stored card. Inputs go
 * through promptInput, which reports ended prompts, runs effects and refreshes; the
 * merged-subagent methods change a subagent inside its parent card and then relabel the parent.
 * The tests compare the stored card and, where order matters, the recorded calls. Calls for an id
 * without a card must not create one. Time moves through advance, so stamps can be compared with
 * `driver.now` for equality.
 */
#include "TorvelCoreTests/Status/Driver/RecordingStatusDriver.h"
#include "TorvelCore/Session/SubagentState.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::RecordingStatusDriver;
using Arguments = std::vector<std::vector<std::string>>;

// Kind and origin are fixed, so the tests vary just the id and the time.
OpenPrompt socketPrompt(const std::string& id, TimePoint at) {
    return OpenPrompt{id, PromptKind::permission, PromptOrigin::socket, at};
}

// Even without a card, a resolved prompt is reported as ended, because the input carries the
// prompt's id. An answer or a dismissal names no prompt, so there is nothing to report.
TEST(StatusDriverPromptInput, anUnknownCardOnlyForgetsAResolvedPrompt) {
    RecordingStatusDriver driver;
    driver.promptInput(StatusInput::promptResolved("gone"), "unknown");
    driver.promptInput(StatusInput::humanAnswered(), "unknown");
    driver.promptInput(StatusInput::needsYouDismissed(), "unknown");

    EXPECT_EQ(driver.callNames(), std::vector<std::string>{"driverPromptEnded"});
    EXPECT_EQ(driver.callsNamed("driverPromptEnded"), Arguments{{"gone"}});
    EXPECT_TRUE(driver.cards.empty());
}

TEST(StatusDriverPromptInput, dismissalEndsEveryOpenPromptBeforeTheEngineAppliesIt) {
    RecordingStatusDriver driver;
    driver.addCard("s1");
    driver.promptInput(StatusInput::promptOpened(socketPrompt("p1", driver.now)), "s1");
    driver.promptInput(StatusInput::promptOpened(socketPrompt("p2", driver.now)), "s1");
    ASSERT_EQ(driver.cards.at("s1").status, AgentActivity::needsInput);
    // Opening the prompts may record calls too; dropping them leaves the dismissal's own calls for
    // the exact comparison below.
    driver.clearCalls();

    driver.promptInput(StatusInput::needsYouDismissed(), "s1");

    EXPECT_EQ(driver.callNames(), (std::vector<std::string>{"driverPromptEnded", "driverPromptEnded", "driverRefresh"}));
    // The prompts end in the order they were opened, p1 then p2, and the refresh follows both.
    EXPECT_EQ(driver.callsNamed("driverPromptEnded"), (Arguments{{"p1"}, {"p2"}}));
    EXPECT_NE(driver.cards.at("s1").status, AgentActivity::needsInput);
}

// Notes what the stored card looked like when each effect ran.
class EffectWitness : public RecordingStatusDriver {
public:
    // Gets one entry per executed effect, in the order of execution.
    std::vector<StatusSideState> sideStatesSeen;
    // Samples the card before handing the effect to the base class, so the entry shows what was
    // stored when the effect began. `at` throws for a missing card, so this witness works just for
    // effects of a stored card.
    void executeEffect(const SideEffect& effect, const std::string& sessionId) override {
        sideStatesSeen.push_back(cards.at(sessionId).sideState);
        RecordingStatusDriver::executeEffect(effect, sessionId);
    }
};

TEST(StatusDriverPromptInput, runsEffectsOnTheStoredCardAndRefreshesLast) {
    EffectWitness driver;
    driver.runsIntake = false;
    driver.addCard("s1", [](SessionSnapshot& card) { card.status = AgentActivity::working; });
    // One second past `backstopBare`, so the tick finds the working card overdue.
    driver.advance(StatusConstants::standard().backstopBare + 1);

    driver.promptInput(StatusInput::tick("s1"), "s1");

    EXPECT_EQ(driver.callNames(), (std::vector<std::string>{"executeEffect", "driverRefresh"}));
    // sniffPending is already visible inside the effect, which shows that the engine's result was
    // stored before the effect ran. In the opposite order the witness would have seen the old side
    // state.
    EXPECT_EQ(driver.sideStatesSeen, std::vector<StatusSideState>{StatusSideState::sniffPending});
}

TEST(StatusDriverPromptInput, aSubagentThatAsksIsMarkedWaitingAndLearnedWhenNew) {
    RecordingStatusDriver driver;
    driver.addCard("s1", [&](SessionSnapshot& card) {
        SubagentState known("known", "reviewer", driver.statusEngine().clock());
        known.currentTool = "Read";
        card.subagents.insert_or_assign("known", known);
    });
    // Thirty seconds separate the known subagent's start from its ask. Without them, a start time
    // that was kept could not be told from one that was rewritten.
    driver.advance(30);

    driver.markMergedSubagentWaiting("s1", std::string("known"), AgentActivity::needsInput);
    driver.markMergedSubagentWaiting("s1", std::string("new"), AgentActivity::needsInput);
    // Without a subagent id no subagent is added, which the count of two below confirms. The next
    // call names an unknown session and must not create a card.
    driver.markMergedSubagentWaiting("s1", std::nullopt, AgentActivity::needsInput);
    driver.markMergedSubagentWaiting("unknown", std::string("new"), AgentActivity::needsInput);

    const SessionSnapshot& card = driver.cards.at("s1");
    ASSERT_EQ(card.subagents.size(), 2u);
    const SubagentState& known = card.subagents.at("known");
    // Marking a known subagent renews its status and both activity stamps, while type, current
    // tool and start time stay as they were.
    EXPECT_EQ(known.agentType, "reviewer");
    EXPECT_EQ(known.status, AgentActivity::needsInput);
    EXPECT_EQ(known.currentTool, "Read");
    EXPECT_EQ(known.lastActivity, driver.now);
    EXPECT_EQ(known.lastEventAt, driver.now);
    EXPECT_LT(known.startTime, driver.now);
    const SubagentState& learned = card.subagents.at("new");
    // A subagent first heard of through its ask comes without a type, so it gets the default
    // `cursor-subagent`, and its start time is the moment of the ask.
    EXPECT_EQ(learned.agentType, "cursor-subagent");
    EXPECT_EQ(learned.status, AgentActivity::needsInput);
    EXPECT_EQ(learned.startTime, driver.now);
    EXPECT_FALSE(driver.cards.contains("unknown"));
}

TEST(StatusDriverPromptInput, afterTheParentsOwnAnswerItsTurnGoesOnOrEndsUnlessAnotherAskWaits) {
    struct Case {
        const char* label;
        bool otherPromptOpen;
        bool idleParent;
        bool interrupted;
        bool toolCleared;
    };
    // `idleParent` separates the first two rows: true ends the turn as interrupted, false lets it
    // go on, and both clear the Bash tool. An open prompt outweighs it: the third row also passes
    // true, yet the card is not interrupted and keeps its tool.
    const std::vector<Case> cases{
        {"denied", false, true, true, true},
        {"allowed", false, false, false, true},
        {"another ask waits", true, true, false, false},
    };
    for (const Case& c : cases) {
        RecordingStatusDriver driver;
        driver.addCard("s1", [](SessionSnapshot& card) {
            card.status = AgentActivity::working;
            card.currentTool = "Bash";
            card.toolDescription = "ls";
        });
        if (c.otherPromptOpen) driver.promptInput(StatusInput::promptOpened(socketPrompt("other", driver.now)), "s1");

        // An empty subagent id stands for an ask of the parent itself, so the parent's own turn is
        // settled here.
        driver.resolveMergedSubagentAfterUI("s1", std::nullopt, AgentActivity::working, false, std::nullopt,
                                            c.idleParent, false);

        const SessionSnapshot& card = driver.cards.at("s1");
        EXPECT_EQ(card.interrupted, c.interrupted) << c.label;
        EXPECT_EQ(!card.currentTool && !card.toolDescription, c.toolCleared) << c.label;
        if (c.otherPromptOpen) {
            EXPECT_EQ(card.status, AgentActivity::needsInput) << c.label;
        }
    }
}

TEST(StatusDriverPromptInput, afterASubagentsAnswerTheParentShowsWhetherSubagentsStillWork) {
    struct Case {
        const char* label;
        bool siblingWorking;
        bool hiddenAsk;
        bool otherPromptOpen;
        std::optional<std::string> parentTool;
        std::optional<std::string> parentDescription;
    };
    // The parent starts with tool Bash and description `kept`. A working sibling turns the tool
    // into Agent but leaves the description; with nobody working both are cleared. Another open
    // ask of the parent leaves both alone, even though the sibling works.
    const std::vector<Case> cases{
        {"a sibling still works", true, false, false, "Agent", "kept"},
        {"nobody works any more", false, false, false, std::nullopt, std::nullopt},
        {"the parent waits on another ask", true, false, true, "Bash", "kept"},
    };
    for (const Case& c : cases) {
        RecordingStatusDriver driver;
        driver.runsIntake = false;
        driver.addCard("s1", [&](SessionSnapshot& card) {
            card.status = AgentActivity::needsInput;
            card.currentTool = "Bash";
            card.toolDescription = "kept";
            SubagentState asker("sub", "reviewer", driver.statusEngine().clock());
            asker.status = AgentActivity::needsInput;
            asker.currentTool = "Edit";
            card.subagents.insert_or_assign("sub", asker);
            SubagentState sibling("sib", "tester", driver.statusEngine().clock());
            sibling.status = c.siblingWorking ? AgentActivity::working : AgentActivity::idle;
            card.subagents.insert_or_assign("sib", sibling);
        });
        if (c.otherPromptOpen) driver.promptInput(StatusInput::promptOpened(socketPrompt("other", driver.now)), "s1");

        // The answered subagent becomes idle and loses its Edit tool in all three rows, whatever
        // happens to the parent.
        driver.resolveMergedSubagentAfterUI("s1", std::string("sub"), AgentActivity::idle, true, std::nullopt, false,
                                            c.hiddenAsk);

        const SessionSnapshot& card = driver.cards.at("s1");
        EXPECT_EQ(card.subagents.at("sub").status, AgentActivity::idle) << c.label;
        EXPECT_FALSE(card.subagents.at("sub").currentTool) << c.label;
        EXPECT_EQ(card.currentTool, c.parentTool) << c.label;
        EXPECT_EQ(card.toolDescription, c.parentDescription) << c.label;
    }
}

TEST(StatusDriverPromptInput, aHiddenSubagentAskLeavesNoSubagentAndLabelsTheParentByDefault) {
    RecordingStatusDriver driver;
    driver.addCard("s1", [&](SessionSnapshot& card) {
        card.status = AgentActivity::working;
        SubagentState hidden("hidden", "reviewer", driver.statusEngine().clock());
        SubagentState sibling("sib", "tester", driver.statusEngine().clock());
        card.subagents.insert_or_assign("hidden", hidden);
        card.subagents.insert_or_assign("sib", sibling);
    });

    // The last argument marks the ask as hidden, so the stored `hidden` entry is taken out of the
    // card and the Grep passed in does not show on the parent. The parent had no description and
    // gets the default `cursor-subagent`.
    driver.resolveMergedSubagentAfterUI("s1", std::string("hidden"), AgentActivity::working, false,
                                        std::string("Grep"), false, true);

    const SessionSnapshot& card = driver.cards.at("s1");
    EXPECT_FALSE(card.subagents.contains("hidden"));
    EXPECT_EQ(card.currentTool, "Agent");
    EXPECT_EQ(card.toolDescription, "cursor-subagent");

    driver.addCard("s2", [&](SessionSnapshot& card) {
        SubagentState asker("sub", "reviewer", driver.statusEngine().clock());
        asker.currentTool = "Edit";
        asker.toolDescription = "file";
        card.subagents.insert_or_assign("sub", asker);
    });
    // With a visible ask the subagent stays: its tool goes from Edit to Grep and its description
    // `file` survives. The parent is then described by the subagent's type, `reviewer`, and not by
    // the default.
    driver.resolveMergedSubagentAfterUI("s2", std::string("sub"), AgentActivity::working, false,
                                        std::string("Grep"), false, false);
    EXPECT_EQ(driver.cards.at("s2").subagents.at("sub").currentTool, "Grep");
    EXPECT_EQ(driver.cards.at("s2").subagents.at("sub").toolDescription, "file");
    EXPECT_EQ(driver.cards.at("s2").toolDescription, "reviewer");
}

TEST(StatusDriverPromptInput, aFailureTombstoneKeepsItsSubagentHistoryButNoProcessPromptsOrWork) {
    RecordingStatusDriver driver;
    driver.addCard("s1", [&](SessionSnapshot& card) {
        card.status = AgentActivity::working;
        card.cliPid = 4242;
        card.cliStartTime = driver.now;
        card.openPrompts.push_back(socketPrompt("p1", driver.now));
        card.subagents.insert_or_assign("sub", SubagentState("sub", "reviewer", driver.statusEngine().clock()));
        card.backgroundTasks.push_back(BackgroundTask("tu-bg", "npm run dev", driver.now, false, false, false));
    });
    // Moves the clock past the times set in the card, so an enteredBucketAt equal to now proves
    // that the conversion stamps the card afresh.
    driver.advance(5);

    driver.convertToFailureTombstone("s1");
    driver.convertToFailureTombstone("unknown");

    const SessionSnapshot& card = driver.cards.at("s1");
    EXPECT_TRUE(card.isTombstone);
    EXPECT_EQ(card.status, AgentActivity::needsInput);
    EXPECT_EQ(card.enteredBucketAt, driver.now);
    EXPECT_FALSE(card.cliPid);
    EXPECT_FALSE(card.cliStartTime);
    EXPECT_TRUE(card.openPrompts.empty());
    EXPECT_TRUE(card.subagents.empty());
    EXPECT_TRUE(card.backgroundTasks.empty());
    // The subagent list itself is emptied; what is known of those subagents lives on in
    // subagentProgress.
    EXPECT_TRUE(card.subagentProgress);
    EXPECT_FALSE(driver.cards.contains("unknown"));
}

TEST(StatusDriverPromptInput, turnWritesApplyTheEnginesTurnToTheStoredCardOnly) {
    RecordingStatusDriver driver;
    driver.addCard("s1");
    driver.applyTurnStart("s1", true);
    EXPECT_EQ(driver.cards.at("s1").status, AgentActivity::working);
    // An interrupted end does two things: it sets the flag and takes the card out of working.
    driver.applyTurnEnd("s1", true);
    EXPECT_TRUE(driver.cards.at("s1").interrupted);
    EXPECT_NE(driver.cards.at("s1").status, AgentActivity::working);

    driver.applyTurnStart("unknown", true);
    driver.applyTurnActivity("unknown");
    driver.settleCardOfExitedProcess("unknown");
    EXPECT_EQ(driver.cards.size(), 1u);
    // This covers the start and end on `s1` as well: turn writes record no call, not even a
    // refresh, so a caller that wants one must request it.
    EXPECT_TRUE(driver.calls.empty());
}

} // namespace
} // namespace torvel
