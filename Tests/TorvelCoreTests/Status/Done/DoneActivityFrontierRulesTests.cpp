/*
 * Checks the rules by which a frontier tracks new work after a decision and tells whether an
 * automatic end is permitted. Observed evidence moves a domain's boundary and withdraws an earlier
 * verification, a matching completion then verifies that boundary, and refresh records move the
 * causal head along a chain. Most tests begin with withWork, change one detail of an otherwise
 * valid input, and compare the whole frontier before and after. The last two cover the comparison
 * used for deriving and the stored JSON form of evidence.
 */
#include "TorvelCore/Status/Done/DoneActivityFrontier.h"
#include "TorvelCore/Support/ISO8601.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

// Gives a time by its offset from a fixed start, so cases can be read as seconds. The parsed
// optional is dereferenced unchecked, which needs the literal to stay a valid time.
TimePoint at(int second) {
    return *ISO8601::parse("2025-03-01T10:00:00Z") + std::chrono::seconds(second);
}

const std::string domain = "transcript:e1";

// The defaults describe work that withWork's frontier accepts for any revision above 10: the same
// domain and epoch, a relation after the decision, and a time equal to the boundary's. A test then
// spoils one part of it.
DoneActivityEvidence work(std::uint64_t revision, DoneActivityKind kind = DoneActivityKind::toolStart,
                          std::optional<TimePoint> occurredAt = at(10), std::optional<std::string> causalID = std::nullopt) {
    return DoneActivityEvidence{domain, revision, kind, DecisionRelation::afterDecision, "turn-1", "e1", occurredAt,
                                std::move(causalID)};
}

// A frontier whose domain already took new work at revision 10, second 10.
DoneActivityFrontier withWork() {
    DoneActivityFrontier frontier(1, {});
    // The causal id c1 becomes the head of the domain's chain, which the follow tests below
    // continue from.
    frontier.observe(work(10, DoneActivityKind::toolStart, at(10), "c1"));
    return frontier;
}

// Builds a record that names no work of its own. It lies at second 20, after withWork's boundary
// at second 10, so the time guard passes unless a case changes it.
DoneOriginRecord refresh(std::uint64_t revision, std::string id, std::string parent) {
    DoneOriginRecord record;
    record.revision = revision;
    record.occurredAt = at(20);
    record.kind = DoneActivityKind::refresh;
    record.causalID = std::move(id);
    record.causalParentID = std::move(parent);
    return record;
}

} // namespace

TEST(DoneActivityFrontierRules, observeTakesOnlyNewWorkThatPassesEveryGuard) {
    // Starts from evidence that would be accepted and applies one change, so a refusal can come
    // only from that change.
    const auto with = [](auto change) {
        DoneActivityEvidence evidence = work(11);
        change(evidence);
        return evidence;
    };
    // Evidence is taken only if its revision is above the one seen, its time is not before the
    // boundary's, it comes after the decision, and its domain, work and origin epoch are filled
    // in. Equal times pass but equal revisions do not.
    const struct {
        const char* name;
        DoneActivityEvidence evidence;
        bool taken;
    } cases[] = {
        {"later revision, later time", work(11), true},
        {"equal time passes", with([](auto& e) { e.occurredAt = at(10); }), true},
        {"one second earlier", with([](auto& e) { e.occurredAt = at(9); }), false},
        {"no time against a timed boundary", with([](auto& e) { e.occurredAt.reset(); }), false},
        {"revision equal to seen", work(10), false},
        {"revision below seen", work(9), false},
        {"same or before the decision", with([](auto& e) { e.relation = DecisionRelation::sameOrBefore; }), false},
        {"unordered", with([](auto& e) { e.relation = DecisionRelation::unordered; }), false},
        {"empty domain", with([](auto& e) { e.domain.clear(); }), false},
        {"no work", with([](auto& e) { e.work.reset(); }), false},
        {"empty work", with([](auto& e) { e.work = ""; }), false},
        {"no origin epoch", with([](auto& e) { e.originEpoch.reset(); }), false},
        {"empty origin epoch", with([](auto& e) { e.originEpoch = ""; }), false},
    };
    for (const auto& c : cases) {
        DoneActivityFrontier frontier = withWork();
        const DoneActivityFrontier before = frontier;
        frontier.observe(c.evidence);
        // Compares the whole state instead of the return value, so refused evidence that still
        // moved the seen revision would be caught.
        EXPECT_EQ(frontier != before, c.taken) << c.name;
    }
}

TEST(DoneActivityFrontierRules, observeByKind) {
    for (DoneActivityKind kind : allDoneActivityKinds) {
        DoneActivityFrontier frontier = withWork();
        // Marks the existing boundary as verified, so the frontier starts out permitting an
        // automatic end. New work then has something to withdraw.
        frontier.verifiedCompletion = std::map<std::string, DoneWorkBoundary>{{domain, frontier.lastNewWork.at(domain)}};
        const DoneActivityFrontier before = frontier;
        const bool result = frontier.observe(work(11, kind, at(11), "c2"));
        // Five kinds count as new work. The others must leave the frontier exactly as it was,
        // including its seen revision.
        const bool newWork = kind == DoneActivityKind::toolStart || kind == DoneActivityKind::autonomousStart ||
                             kind == DoneActivityKind::childWork || kind == DoneActivityKind::backgroundWork ||
                             kind == DoneActivityKind::humanPrompt;
        SCOPED_TRACE(std::string(rawValue(kind)));
        // A human prompt is recorded like the other new work but returns false, so callers cannot
        // read false as a sign that nothing changed.
        EXPECT_EQ(result, newWork && kind != DoneActivityKind::humanPrompt);
        if (!newWork) {
            EXPECT_EQ(frontier, before);
            continue;
        }
        EXPECT_EQ(frontier.seen.at(domain), 11u);
        // The boundary takes over work, revision, epoch and time from the evidence. A later
        // completion is measured against these values.
        EXPECT_EQ(frontier.lastNewWork.at(domain), (DoneWorkBoundary{"turn-1", 11, "e1", at(11)}));
        EXPECT_EQ(frontier.causalHeads, (std::map<std::string, std::string>{{domain, "c2"}}));
        EXPECT_EQ(frontier.requiresAttributedCompletion, true);
        EXPECT_FALSE(frontier.verifiedCompletion);
        EXPECT_FALSE(frontier.permitsAutomaticEnd());
    }
}

TEST(DoneActivityFrontierRules, revisionZeroIsNeverTakenAndNewWorkWithoutCausalIdDropsTheHead) {
    DoneActivityFrontier frontier(1, {});
    // An unseen domain behaves as if revision 0 had been seen, and since a revision must be
    // greater, 1 is the first that can be taken.
    EXPECT_FALSE(frontier.observe(work(0)));
    EXPECT_TRUE(frontier.lastNewWork.empty());
    EXPECT_TRUE(frontier.observe(work(1, DoneActivityKind::toolStart, at(10), "c1")));
    ASSERT_TRUE(frontier.causalHeads);
    // This work carries no causal id, so keeping c1 as head would let later records attach to
    // superseded work. Once the last head is dropped, the whole optional map is absent and not
    // merely empty.
    EXPECT_TRUE(frontier.observe(work(2)));
    EXPECT_FALSE(frontier.causalHeads);
}

TEST(DoneActivityFrontierRules, retiringADomainForgetsItEverywhereButKeepsEmptiedMapsPresent) {
    DoneActivityFrontier frontier = withWork();
    frontier.verifiedCompletion = std::map<std::string, DoneWorkBoundary>{{domain, frontier.lastNewWork.at(domain)}};
    // The cursor is filed under the source name "transcript" and not under the domain
    // "transcript:e1", so retiring the domain leaves it in place.
    frontier.sourceCursors = std::map<std::string, DoneSourceCursor>{{"transcript", DoneSourceCursor{"e1", "", 5, at(0)}}};
    ASSERT_TRUE(frontier.permitsAutomaticEnd());
    frontier.retireSourceDomain(domain);
    EXPECT_TRUE(frontier.seen.empty());
    EXPECT_TRUE(frontier.lastNewWork.empty());
    // Expects a map that is present but empty. Presence counts in comparisons of frontiers, so an
    // absent map here would be a different state.
    EXPECT_EQ(frontier.verifiedCompletion, (std::map<std::string, DoneWorkBoundary>{}));
    EXPECT_EQ(frontier.causalHeads, (std::map<std::string, std::string>{}));
    EXPECT_EQ(frontier.sourceCursors->size(), 1u);
    // Forgetting the work does not restore the permission: with its verification gone as well, the
    // frontier still refuses an automatic end.
    EXPECT_FALSE(frontier.permitsAutomaticEnd());
}

TEST(DoneActivityFrontierRules, followCausalRecordMovesOnlyAlongTheHeadOfTheChain) {
    // Each change starts from a record that would be followed: a refresh at revision 11 whose
    // parent c1 is the current head.
    const auto with = [](auto change) {
        DoneOriginRecord record = refresh(11, "c2", "c1");
        change(record);
        return record;
    };
    // A record follows only if it is a refresh of the same origin epoch with a later revision and
    // a time no earlier than the boundary's. It may leave out its work but not name another. Its
    // causal id must be filled in and differ from its parent, and the parent must be the current
    // head.
    const struct {
        const char* name;
        DoneOriginRecord record;
        std::string originEpoch = "e1";
        bool follows;
    } cases[] = {
        {"continues the head", refresh(11, "c2", "c1"), "e1", true},
        {"same work as the boundary", with([](auto& r) { r.work = "turn-1"; }), "e1", true},
        {"equal time", with([](auto& r) { r.occurredAt = at(10); }), "e1", true},
        {"not a refresh", with([](auto& r) { r.kind = DoneActivityKind::toolStart; }), "e1", false},
        {"another origin epoch", refresh(11, "c2", "c1"), "e2", false},
        {"revision at the boundary", refresh(10, "c2", "c1"), "e1", false},
        {"earlier time", with([](auto& r) { r.occurredAt = at(9); }), "e1", false},
        {"no time", with([](auto& r) { r.occurredAt.reset(); }), "e1", false},
        {"other work", with([](auto& r) { r.work = "turn-2"; }), "e1", false},
        {"no causal id", with([](auto& r) { r.causalID.reset(); }), "e1", false},
        {"empty causal id", with([](auto& r) { r.causalID = ""; }), "e1", false},
        {"no parent", with([](auto& r) { r.causalParentID.reset(); }), "e1", false},
        {"its own parent", refresh(11, "c1", "c1"), "e1", false},
        {"parent is not the head", refresh(11, "c2", "c0"), "e1", false},
    };
    for (const auto& c : cases) {
        DoneActivityFrontier frontier = withWork();
        const DoneActivityFrontier before = frontier;
        const auto result = frontier.followCausalRecord(c.record, domain, c.originEpoch);
        // The result is the work of the boundary, so a record that names no work is attributed to
        // turn-1 through the chain.
        EXPECT_EQ(result, c.follows ? std::optional<std::string>("turn-1") : std::nullopt) << c.name;
        if (!c.follows) {
            EXPECT_EQ(frontier, before) << c.name;
        }
    }
    DoneActivityFrontier frontier = withWork();
    EXPECT_EQ(frontier.followCausalRecord(refresh(11, "c2", "c1"), domain, "e1"), "turn-1");
    EXPECT_EQ(frontier.causalHeads->at(domain), "c2");
    // The head is now c2, so a second child of c1 is refused even with a later revision. The chain
    // cannot branch.
    EXPECT_FALSE(frontier.followCausalRecord(refresh(12, "c3", "c1"), domain, "e1"));
    // A fresh frontier has neither a boundary nor a head, so there is nothing to continue and the
    // result is empty.
    EXPECT_FALSE(DoneActivityFrontier(1, {}).followCausalRecord(refresh(11, "c2", "c1"), domain, "e1"));
}

TEST(DoneActivityFrontierRules, confirmCompletionNeedsTheSameWorkEpochALaterRevisionAndNoEarlierTime) {
    // The completion must lie strictly after the boundary's revision, so 11 passes against 10 and
    // 10 does not. Work and epoch must match, and the time may be equal but neither earlier nor
    // missing.
    const struct {
        const char* name;
        std::string domain;
        std::uint64_t revision;
        std::string work;
        std::string epoch;
        std::optional<TimePoint> time;
        bool verifies;
    } cases[] = {
        {"the next revision", domain, 11, "turn-1", "e1", at(10), true},
        {"the boundary's own revision", domain, 10, "turn-1", "e1", at(10), false},
        {"another origin epoch", domain, 11, "turn-1", "e2", at(10), false},
        {"another work", domain, 11, "turn-2", "e1", at(10), false},
        {"earlier time", domain, 11, "turn-1", "e1", at(9), false},
        {"no time", domain, 11, "turn-1", "e1", std::nullopt, false},
        {"a domain without new work", "child:k", 11, "turn-1", "e1", at(10), false},
    };
    for (const auto& c : cases) {
        DoneActivityFrontier frontier = withWork();
        EXPECT_EQ(frontier.acceptsCompletion(c.domain, c.revision, c.work, c.epoch, c.time), c.verifies) << c.name;
        // Confirms even what acceptsCompletion has just refused. The permission must stay withheld
        // then, which shows that confirmCompletion applies the guards itself and does not depend
        // on the caller asking first.
        frontier.confirmCompletion(c.domain, c.revision, c.work, c.epoch, c.time);
        EXPECT_EQ(frontier.permitsAutomaticEnd(), c.verifies) << c.name;
    }

    DoneActivityFrontier untimed(1, {});
    untimed.observe(work(5, DoneActivityKind::toolStart, std::nullopt));
    // A boundary without a time cannot order by time, so a completion without one is accepted and
    // the revision alone decides. Against a timed boundary the same missing time is refused, as in
    // the table above.
    EXPECT_TRUE(untimed.acceptsCompletion(domain, 6, "turn-1", "e1", std::nullopt));
    untimed.confirmCompletion(domain, 6, "turn-1", "e1", std::nullopt);
    EXPECT_TRUE(untimed.permitsAutomaticEnd());
}

TEST(DoneActivityFrontierRules, acceptsAnyCompletionWithNoNewWorkUnlessAttributionIsRequired) {
    DoneActivityFrontier fresh(1, {});
    // With no new work recorded there is nothing to match, so even an unknown work passes.
    EXPECT_TRUE(fresh.acceptsCompletion(domain, 1, "w", "e1", std::nullopt));
    // Once attribution is required, the lack of a boundary turns from a reason to accept into a
    // reason to refuse.
    fresh.requiresAttributedCompletion = true;
    EXPECT_FALSE(fresh.acceptsCompletion(domain, 1, "w", "e1", std::nullopt));
}

TEST(DoneActivityFrontierRules, verificationLastsOnlyUntilNewWorkOrARetirement) {
    DoneActivityFrontier frontier = withWork();
    frontier.confirmCompletion(domain, 11, "turn-1", "e1", at(12));
    ASSERT_TRUE(frontier.permitsAutomaticEnd());
    // Revision 3 is taken although the other domain is already past it, because revisions are
    // compared within one domain. The new work has no verification of its own, so the frontier as
    // a whole no longer permits an end.
    EXPECT_TRUE(frontier.observe(DoneActivityEvidence{"child:k", 3, DoneActivityKind::childWork,
                                                      DecisionRelation::afterDecision, "agent", "k", at(13), std::nullopt}));
    EXPECT_FALSE(frontier.permitsAutomaticEnd());

    DoneActivityFrontier human = withWork();
    EXPECT_FALSE(human.observe(work(11, DoneActivityKind::humanPrompt)));
    EXPECT_EQ(human.requiresAttributedCompletion, true);
    // The prompt left a requirement for an attributed completion, which would block an automatic
    // end. Beginning the human episode lifts that block without any completion being confirmed.
    human.beginHumanEpisode();
    EXPECT_TRUE(human.permitsAutomaticEnd());
}

TEST(DoneActivityFrontierRules, sameForDeriveIgnoresOnlyCursorProgress) {
    DoneActivityFrontier base = withWork();
    base.sourceCursors = std::map<std::string, DoneSourceCursor>{{"transcript", DoneSourceCursor{"e1", "", 5, at(0)}}};
    // Copies the base, changes one field and wraps the result in an optional, the form that
    // sameForDerive also takes for an absent frontier.
    const auto changed = [&](auto change) {
        DoneActivityFrontier copy = base;
        change(copy);
        return std::optional(copy);
    };
    // Only consumedThrough and observedAt of a cursor may differ. Its epoch, its generation and
    // the set of sources still count, as do the other fields changed here. Present but empty is
    // not the same as absent, so emplacing an empty verifiedCompletion makes a difference.
    const struct {
        const char* name;
        std::optional<DoneActivityFrontier> other;
        bool same;
    } cases[] = {
        {"identical", base, true},
        {"cursor advanced", changed([](auto& f) { f.sourceCursors->at("transcript").consumedThrough = 99; }), true},
        {"cursor observed later", changed([](auto& f) { f.sourceCursors->at("transcript").observedAt = at(60); }), true},
        {"generation differs", changed([](auto& f) { f.sourceCursors->at("transcript").generation = ":truncated:A"; }),
         false},
        {"epoch differs", changed([](auto& f) { f.sourceCursors->at("transcript").epoch = "e2"; }), false},
        {"another source", changed([](auto& f) { (*f.sourceCursors)["child"] = f.sourceCursors->at("transcript"); }),
         false},
        {"cursors absent", changed([](auto& f) { f.sourceCursors.reset(); }), false},
        {"decision", changed([](auto& f) { f.decision = 2; }), false},
        {"decision time", changed([](auto& f) { f.decisionAt = at(1); }), false},
        {"clock domain", changed([](auto& f) { f.clockDomain = "local"; }), false},
        {"requirement", changed([](auto& f) { f.requiresAttributedCompletion = false; }), false},
        {"verified", changed([](auto& f) { f.verifiedCompletion.emplace(); }), false},
        {"seen", changed([](auto& f) { f.seen[domain] = 11; }), false},
        {"last new work", changed([](auto& f) { f.lastNewWork.clear(); }), false},
        {"causal heads", changed([](auto& f) { f.causalHeads.reset(); }), false},
        {"absent", std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DoneActivityFrontier::sameForDerive(base, c.other), c.same) << c.name;
        // Repeats each case with the sides swapped, which also covers an absent frontier on the
        // left.
        EXPECT_EQ(DoneActivityFrontier::sameForDerive(c.other, base), c.same) << c.name;
    }
    EXPECT_TRUE(DoneActivityFrontier::sameForDerive(std::nullopt, std::nullopt));
}

TEST(DoneActivityFrontierRules, evidenceStoredFormOmitsAbsentKeysAndNeedsItsRequiredOnes) {
    // Fills only the four required fields. The stored form must leave out the other keys instead
    // of writing them as null.
    const DoneActivityEvidence bare{domain, 4, DoneActivityKind::newAsk, DecisionRelation::unordered,
                                    std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(bare.toJSON(), JSON::parse(R"({"domain":"transcript:e1","revision":4,"kind":"newAsk","relation":"unordered"})"));
    EXPECT_EQ(DoneActivityEvidence::fromJSON(bare.toJSON()), bare);
    const DoneActivityEvidence full = work(3, DoneActivityKind::childWork, at(0), "c");
    EXPECT_EQ(DoneActivityEvidence::fromJSON(full.toJSON()), full);
    // Removes one required key at a time from a complete record. Each must make the whole read
    // fail, without a default being put in its place.
    for (const char* key : {"domain", "revision", "kind", "relation"}) {
        JSON stored = full.toJSON();
        stored.erase(key);
        EXPECT_FALSE(DoneActivityEvidence::fromJSON(stored)) << key;
    }
    JSON badRelation = full.toJSON();
    // No relation is stored under this text, so the evidence is refused as a whole instead of
    // falling back to some other relation.
    badRelation["relation"] = "after";
    EXPECT_FALSE(DoneActivityEvidence::fromJSON(badRelation));
}
