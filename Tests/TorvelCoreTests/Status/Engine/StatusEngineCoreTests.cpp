/*
 * Checks single rules of the status engine, each on a fresh card whose fields the test sets by
 * hand before sending one or two inputs. The engine mutates the card it is passed, so the
 * assertions read the result from the card and not from the returned effects. Time comes from the
 * fixture's clock and stands still until a test advances it, which makes stamps exactly
 * comparable. A flare confirmation needs its sniff set up first, so those tests go through a
 * shared helper before they apply the input.
 */
#include "TorvelCoreTests/Status/Engine/StatusEngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace torvel;
using namespace torvel::testing;

namespace {

// Arranges a flare confirmation: the engine asked for a sniff and the answer is a flare.
void awaitSniff(SessionSnapshot& card, std::optional<FlareEvidence> pending) {
    // The side state makes the engine accept the answer, and the evidence is what a resulting
    // flare will carry. A confirmation without a pending sniff changes nothing, so both are set
    // before flareConfirmed is applied.
    card.sideState = StatusSideState::sniffPending;
    card.pendingFlareEvidence = pending;
}

} // namespace

TEST(StatusConstants, standardValuesAndFieldWiseEquality) {
    const StatusConstants standard;
    EXPECT_EQ(StatusConstants::standard(), standard);
    // Comparing addresses shows that each call hands out the same object, not an equal copy.
    EXPECT_EQ(&StatusConstants::standard(), &StatusConstants::standard());
    // The two lists are matched by position, so a new or moved constant needs the same place in
    // both. A mismatch here also warns that tests with literal times, such as 300 for
    // backstopBare, no longer sit on their boundary.
    const std::vector<double> expected = {10, 2, 5, 1200, 7200, 600, 30, 180, 300, 3600, 10, 3600};
    const std::vector<double> actual = {standard.witnessIdleDebounce,       standard.witnessBlockedDebounce,
                                        standard.postStopWorkingSuppression, standard.subagentPruneThreshold,
                                        standard.subagentMidToolPruneThreshold, standard.flareTTL,
                                        standard.witnessTrustWindow,        standard.backstopToolPending,
                                        standard.backstopBare,              standard.deepRestPromotionGate,
                                        standard.witnessWorkingDebounce,    standard.backgroundWorkRestAfter};
    EXPECT_EQ(actual, expected);

    StatusConstants changed;
    // One second away from the standard 300 is enough to make the sets unequal, while the
    // neighbouring field keeps its default.
    changed.backstopBare = 301;
    EXPECT_NE(changed, standard);
    EXPECT_EQ(changed.backstopToolPending, 180);

    StatusConstants unreadable;
    // NaN is unequal to itself, so a field-by-field comparison makes this object differ even from
    // itself. A comparison that took a shortcut on identity or on raw bytes would call it equal.
    unreadable.flareTTL = std::nan("");
    EXPECT_NE(unreadable, unreadable);
}

TEST(StatusEngineCore, engineKeepsTheClockAndConstantsItWasGiven) {
    StatusConstants constants;
    // The standard is 600, so an engine that fell back to the standard constants would fail the
    // comparisons below.
    constants.flareTTL = 1;
    const TimePoint fixed = engineEpoch;
    const StatusEngine fromClock(TorvelClock([fixed] { return fixed; }), constants);
    // The lambda is wrapped explicitly so that this call passes a std::function, while the line
    // above passes a TorvelClock.
    const StatusEngine fromFunction(std::function<TimePoint()>([fixed] { return fixed; }), constants);
    EXPECT_EQ(fromClock.clock()(), fixed);
    EXPECT_EQ(fromFunction.clock()(), fixed);
    EXPECT_EQ(fromClock.constants(), constants);
    EXPECT_EQ(fromFunction.constants(), constants);
}

TEST(StatusEngineCore, moveToFlareOnAnUnseenFailureAsksInsteadAndCarriesNoFlare) {
    StatusEngineFixture f;
    f.card.status = AgentActivity::working;
    // The failure counts as unseen because failureAcknowledged is left unset. That diverts the
    // confirmed flare to needsInput.
    f.card.failure = failureAt(f.now);
    f.card.turnEndStamped = true;
    f.card.interrupted = true;  // would suppress the flare
    awaitSniff(f.card, FlareEvidence::reported);

    f.apply(StatusInput::flareConfirmed());
    EXPECT_EQ(f.card.status, AgentActivity::needsInput);
    // Suppression belongs to a flare, and none was entered, so the interrupted turn leaves no mark
    // here. The pending evidence is not carried over either.
    EXPECT_FALSE(f.card.flareSuppressed);
    EXPECT_EQ(f.card.flareEvidence, std::nullopt);

    // Acknowledged, the same failure no longer holds the flare back.
    StatusEngineFixture g;
    g.card.status = AgentActivity::working;
    g.card.failure = failureAt(g.now);
    g.card.failureAcknowledged = true;
    awaitSniff(g.card, FlareEvidence::marker);
    g.apply(StatusInput::flareConfirmed());
    EXPECT_EQ(g.card.status, AgentActivity::finishedFlare);
    EXPECT_EQ(g.card.flareEvidence, FlareEvidence::marker);
}

TEST(StatusEngineCore, aRepeatedFlareKeepsTheEvidenceOfTheFirst) {
    StatusEngineFixture f;
    f.card.status = AgentActivity::working;
    awaitSniff(f.card, FlareEvidence::inferred);
    f.apply(StatusInput::flareConfirmed());
    ASSERT_EQ(f.card.status, AgentActivity::finishedFlare);
    EXPECT_EQ(f.card.flareEvidence, FlareEvidence::inferred);

    // The card already flares on inferred evidence. The second answer uses up its pending
    // evidence, yet reported does not replace inferred.
    awaitSniff(f.card, FlareEvidence::reported);
    f.apply(StatusInput::flareConfirmed());
    EXPECT_EQ(f.card.flareEvidence, FlareEvidence::inferred);
    EXPECT_EQ(f.card.pendingFlareEvidence, std::nullopt);
}

TEST(StatusEngineCore, onlyTheTidyArchiveGivesWayToNewActivity) {
    struct Case {
        const char* name;
        bool byTidy;
        bool toWork;  // else the card only settles from its flare to idle
        bool staysArchived;
    };
    const std::vector<Case> cases = {
        {"tidy archive, work", true, true, false},
        {"user archive, work", false, true, true},
        {"tidy archive, rest", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusEngineFixture f;
        // flareConsumed needs a flare to settle, so the resting row starts in finishedFlare. The
        // working rows start idle so that the activity is a real move.
        f.card.status = c.toWork ? AgentActivity::idle : AgentActivity::finishedFlare;
        f.card.archived = true;
        f.card.archivedAt = f.now;
        f.card.archivedByTidy = c.byTidy;
        f.advance(5);
        if (c.toWork) {
            f.engine.applyTurnActivity(f.card);
            EXPECT_EQ(f.card.status, AgentActivity::working);
        } else {
            f.apply(StatusInput::flareConsumed());
            EXPECT_EQ(f.card.status, AgentActivity::idle);
        }
        EXPECT_EQ(f.card.archived, c.staysArchived);
        EXPECT_EQ(f.card.archivedAt.has_value(), c.staysArchived);
        // The tidy mark goes together with the archive. In the first row all three fields are
        // cleared, and in the last the card stays archived with its mark.
        EXPECT_EQ(f.card.archivedByTidy, c.staysArchived && c.byTidy);
    }
}

TEST(StatusEngineCore, onlyBucketChangesStampTheStirAndTheBucketClock) {
    // working -> workingBackground stays in the running bucket.
    StatusEngineFixture f;
    f.card.status = AgentActivity::working;
    f.card.lastStirAt = f.now;
    f.card.backgroundTasks.emplace_back("toolu_bg", "npm run dev", f.now, false, false, false);
    f.advance(60);
    // The unfinished background task turns this end into workingBackground instead of a flare.
    f.engine.applyTurnEnd(f.card, false);
    EXPECT_EQ(f.card.status, AgentActivity::workingBackground);
    // Sixty seconds have passed, but both stamps still hold the start time because the bucket did
    // not change.
    EXPECT_EQ(f.card.enteredBucketAt, engineEpoch);
    EXPECT_EQ(f.card.lastStirAt, engineEpoch);

    // working -> idle crosses into the idle bucket.
    StatusEngineFixture g;
    g.card.status = AgentActivity::working;
    g.card.lastStirAt = g.now;
    g.advance(60);
    g.apply(StatusInput::observationEnded());
    EXPECT_EQ(g.card.status, AgentActivity::idle);
    EXPECT_EQ(g.card.enteredBucketAt, g.now);
    EXPECT_EQ(g.card.lastStirAt, g.now);
}

TEST(StatusEngineCore, flareSuppressionLivesOnlyInTheFlareItWasGivenWith) {
    StatusEngineFixture f;
    f.card.status = AgentActivity::working;
    // The second argument marks the turn as interrupted. The card still flares, but with
    // suppression set.
    f.engine.applyTurnEnd(f.card, true);
    ASSERT_EQ(f.card.status, AgentActivity::finishedFlare);
    EXPECT_TRUE(f.card.flareSuppressed);

    f.apply(StatusInput::flareConsumed());
    EXPECT_EQ(f.card.status, AgentActivity::idle);
    EXPECT_FALSE(f.card.flareSuppressed);
}

TEST(StatusEngineCore, takeLiveAuthorityDropsOnlyAnAskThatCameFromTheAgentList) {
    struct Case {
        const char* name;
        AgentActivity status;
        bool openAsk;
        bool unseenFailure;
        bool listOnly;
        AgentActivity expected;
    };
    const std::vector<Case> cases = {
        {"list-only ask", AgentActivity::needsInput, false, false, true, AgentActivity::idle},
        {"real open ask", AgentActivity::needsInput, true, false, true, AgentActivity::needsInput},
        {"unseen failure", AgentActivity::needsInput, false, true, true, AgentActivity::needsInput},
        {"list-only working", AgentActivity::working, false, false, true, AgentActivity::working},
        {"live card asking", AgentActivity::needsInput, false, false, false, AgentActivity::needsInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusEngineFixture f;
        f.card.status = c.status;
        f.card.claudeAgentListOnly = c.listOnly;
        // Planted in each row, so the last check can tell a move out of the ask, which empties the
        // set, from a card that kept its status.
        f.card.pendingInterruptAskIds = {"ask-1"};
        if (c.openAsk) f.card.openPrompts = {prompt("ask-1", PromptKind::permission, PromptOrigin::socket)};
        if (c.unseenFailure) f.card.failure = failureAt(f.now);

        // A hook that means nothing for the status itself: only the live takeover acts.
        f.hook("PermissionRequest");
        EXPECT_EQ(f.card.status, c.expected);
        EXPECT_FALSE(f.card.claudeAgentListOnly);
        // The move out of the ask drops the ids of the asks an interrupt waits for.
        EXPECT_EQ(f.card.pendingInterruptAskIds.empty(), c.expected != c.status);
    }
}

// Numbers count as true when they are not zero, so -1 and 0.5 pass. Strings match the word in
// either case but are not trimmed, so " true" fails, and "1" is not read as a number. Null, arrays
// and objects are false, even an array that holds true.
TEST(StatusEngineCore, isTrueReadsBooleansNumbersAndOnlyTheWordTrue) {
    struct Case {
        std::optional<JSON> value;
        bool expected;
    };
    const std::vector<Case> cases = {
        {JSON(true), true},     {JSON(false), false},     {JSON(2), true},        {JSON(-1), true},
        {JSON(0), false},       {JSON(0.0), false},       {JSON(0.5), true},      {JSON(3u), true},
        {JSON("TRUE"), true},   {JSON("true"), true},     {JSON("yes"), false},   {JSON(" true"), false},
        {JSON("1"), false},     {JSON(nullptr), false},   {JSON::array({true}), false},
        {JSON::object(), false}, {std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value->dump() : "absent");
        // A missing field reaches isTrue as a null pointer, which must read as false.
        EXPECT_EQ(StatusEngine::isTrue(c.value ? &*c.value : nullptr), c.expected);
    }
}
