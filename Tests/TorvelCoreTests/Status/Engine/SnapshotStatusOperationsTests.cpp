/*
 * Pins down the operations a SessionSnapshot offers for its own status, called directly with no
 * engine between. setStatus moves the card and drops what the new activity may not hold,
 * openPrompt adds an ask and pulls the card to needsInput, and the queries are answered from the
 * status, prompts, failure and reaped deaths. The tests write fields by hand to reach a state,
 * then call the operation. Two instants, t0 for the start and t1 for the change, show whether a
 * bucket was stamped.
 */
#include "TorvelCore/Session/SessionSnapshot.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

const TimePoint t0 = timePointFromSecondsSince1970(1'738'314'300);
const TimePoint t1 = addingSeconds(t0, 42);

// Starts the card with a prompt and both kinds of evidence whatever its status, so that a test can
// see setStatus drop them. The status is assigned directly, which leaves enteredBucketAt at t0.
SessionSnapshot cardIn(AgentActivity status) {
    SessionSnapshot card(t0, TorvelClock([] { return t0; }));
    card.status = status;
    card.openPrompts = {OpenPrompt{"p1", PromptKind::question, PromptOrigin::socket, t0}};
    card.flareEvidence = FlareEvidence::inferred;
    card.pendingFlareEvidence = FlareEvidence::marker;
    return card;
}

OpenPrompt ask(std::string id, PromptKind kind) {
    return OpenPrompt{std::move(id), kind, PromptOrigin::socket, t0};
}

} // namespace

TEST(SnapshotStatusOperations, setStatusStampsOnlyBucketChangesAndDropsWhatTheNewActivityCannotHold) {
    struct Case {
        AgentActivity from;
        AgentActivity to;
        bool stampsBucket;
        bool keepsPrompts;
        bool keepsEvidence;
    };
    // Activities fall into buckets: working with workingBackground, finishedFlare with idle, and
    // needsInput alone. A move inside a bucket keeps the old time, so idle to finishedFlare stays
    // at t0, while idle to working is stamped t1. Prompts survive just in needsInput and evidence
    // just in finishedFlare, judged by the target activity and not by where the card came from.
    const std::vector<Case> cases = {
        {AgentActivity::working, AgentActivity::workingBackground, false, false, false},
        {AgentActivity::working, AgentActivity::working, false, false, false},
        {AgentActivity::working, AgentActivity::needsInput, true, true, false},
        {AgentActivity::needsInput, AgentActivity::needsInput, false, true, false},
        {AgentActivity::needsInput, AgentActivity::finishedFlare, true, false, true},
        {AgentActivity::finishedFlare, AgentActivity::idle, false, false, false},
        {AgentActivity::idle, AgentActivity::finishedFlare, false, false, true},
        {AgentActivity::idle, AgentActivity::working, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.from)) + " -> " + std::string(rawValue(c.to)));
        SessionSnapshot card = cardIn(c.from);
        card.setStatus(c.to, t1);
        EXPECT_EQ(card.status, c.to);
        EXPECT_EQ(card.enteredBucketAt, c.stampsBucket ? t1 : t0);
        EXPECT_EQ(card.openPrompts.size(), c.keepsPrompts ? 1u : 0u);
        EXPECT_EQ(card.flareEvidence, c.keepsEvidence ? std::optional(FlareEvidence::inferred) : std::nullopt);
        EXPECT_EQ(card.pendingFlareEvidence, c.keepsEvidence ? std::optional(FlareEvidence::marker) : std::nullopt);
    }
}

TEST(SnapshotStatusOperations, openPromptKeepsTheFirstAskOfAnIdYetAlwaysAsksForTheUser) {
    SessionSnapshot card = cardIn(AgentActivity::working);
    card.openPrompts.clear();

    card.openPrompt(OpenPrompt{"p1", PromptKind::question, PromptOrigin::socket, t0}, t1);
    EXPECT_EQ(card.status, AgentActivity::needsInput);
    EXPECT_EQ(card.enteredBucketAt, t1);
    EXPECT_EQ(card.flareEvidence, std::nullopt);

    // The same id again, from elsewhere and later: the list keeps the first entry.
    card.setStatus(AgentActivity::working, t0);
    // Moving to working has just emptied the list, so the first ask is put back by hand to make
    // the next call a duplicate.
    card.openPrompts = {OpenPrompt{"p1", PromptKind::question, PromptOrigin::socket, t0}};
    // Kind, origin and time all differ from the stored entry, so a replaced or merged one would
    // show. The status must change even though the list does not.
    card.openPrompt(OpenPrompt{"p1", PromptKind::permission, PromptOrigin::witness, t1}, t1);
    EXPECT_EQ(card.openPrompts, (std::vector<OpenPrompt>{{"p1", PromptKind::question, PromptOrigin::socket, t0}}));
    EXPECT_EQ(card.status, AgentActivity::needsInput);

    card.openPrompt(OpenPrompt{"p2", PromptKind::permission, PromptOrigin::witness, t1}, t1);
    ASSERT_EQ(card.openPrompts.size(), 2u);
    EXPECT_EQ(card.openPrompts.back().id, "p2");
}

TEST(SnapshotStatusOperations, displayedPromptKindPrefersPermissionWhereverItSits) {
    struct Case {
        std::vector<OpenPrompt> prompts;
        AgentActivity status;
        std::optional<PromptKind> shown;
        bool onPermission;
        bool onQuestion;
    };
    // The shown kind depends on the list alone, with permission ahead of question in either order;
    // the two waiting answers also need needsInput. A permission on an idle card is therefore
    // shown, yet both answers are false.
    const std::vector<Case> cases = {
        {{}, AgentActivity::needsInput, std::nullopt, false, false},
        {{ask("q1", PromptKind::question), ask("q2", PromptKind::question)}, AgentActivity::needsInput,
         PromptKind::question, false, true},
        {{ask("q1", PromptKind::question), ask("p1", PromptKind::permission)}, AgentActivity::needsInput,
         PromptKind::permission, true, false},
        {{ask("p1", PromptKind::permission), ask("q1", PromptKind::question)}, AgentActivity::needsInput,
         PromptKind::permission, true, false},
        // Only a card that asks is waiting, whatever its list holds.
        {{ask("p1", PromptKind::permission)}, AgentActivity::idle, PromptKind::permission, false, false},
        {{ask("q1", PromptKind::question)}, AgentActivity::working, PromptKind::question, false, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        SessionSnapshot card = cardIn(cases[i].status);
        card.openPrompts = cases[i].prompts;
        EXPECT_EQ(card.displayedPromptKind(), cases[i].shown);
        EXPECT_EQ(card.isWaitingOnPermission(), cases[i].onPermission);
        EXPECT_EQ(card.isWaitingOnQuestion(), cases[i].onQuestion);
    }
}

TEST(SnapshotStatusOperations, restAndUnseenFailureQuestions) {
    for (AgentActivity status : allAgentActivities) {
        SessionSnapshot card = cardIn(status);
        EXPECT_EQ(card.isAtRest(), status == AgentActivity::finishedFlare || status == AgentActivity::idle)
            << rawValue(status);
    }

    // holdsUnseenFailure needs a failure and no acknowledgement. The steps go through the flag
    // alone, then both, then the failure alone, and just the last one holds.
    SessionSnapshot card = cardIn(AgentActivity::idle);
    card.failureAcknowledged = true;
    EXPECT_FALSE(card.holdsUnseenFailure());  // an acknowledgement without a failure is nothing
    card.failure = FailureInfo{"boom", std::nullopt, t0};
    EXPECT_FALSE(card.holdsUnseenFailure());
    card.failureAcknowledged = false;
    EXPECT_TRUE(card.holdsUnseenFailure());
}

TEST(SnapshotStatusOperations, stoppedSubagentCountLeavesOutAbsorbedDeaths) {
    SessionSnapshot card = cardIn(AgentActivity::idle);
    EXPECT_EQ(card.stoppedSubagentCount(), 0);
    // Of the three deaths just "a" is counted. It has its flags all false, while "b" and "c" each
    // set one of the last two, so 3 entries give a count of 1.
    card.reapedSubagentDeaths.insert_or_assign("a", ReapedSubagentDeath{"Explore", "silent", false, std::nullopt, false, false});
    card.reapedSubagentDeaths.insert_or_assign("b", ReapedSubagentDeath{"Explore", "limit", false, std::nullopt, true, false});
    card.reapedSubagentDeaths.insert_or_assign("c", ReapedSubagentDeath{"Explore", "server", true, t0, false, true});
    EXPECT_EQ(card.stoppedSubagentCount(), 1);
}

TEST(SnapshotStatusOperations, promptIdsJoinTheirPartsWithSingleColons) {
    EXPECT_EQ(SessionSnapshot::legacyPromptId(PromptKind::permission, "abc"), "legacy:permission:abc");
    // The last part may hold colons of its own; it is appended as it stands, without escaping.
    EXPECT_EQ(SessionSnapshot::legacyPromptId(PromptKind::question, "remote:h:x"), "legacy:question:remote:h:x");
    EXPECT_EQ(SessionSnapshot::notificationPromptId("abc"), "notification:abc");
    EXPECT_EQ(SessionSnapshot::elicitationPromptId("abc"), "elicitation:abc");
    EXPECT_EQ(SessionSnapshot::witnessPromptId("abc"), "witness:abc");
    EXPECT_EQ(SessionSnapshot::childTaskPromptId("abc"), "child-task:abc");
}
