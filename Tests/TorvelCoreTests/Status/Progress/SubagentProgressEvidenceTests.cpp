/*
 * Checks two steps that bring progress facts to a session: normalize, which passes on a record's
 * fact only if its naming texts are filled, and mergeSubagentProgress, which joins another ledger
 * into a snapshot. Expected ledgers are built with the same helper, so whole values can be
 * compared.
 */
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Progress/SubagentProgressEvidence.h"

#include <gtest/gtest.h>

#include <functional>

using namespace torvel;

namespace {

ProgressFact fact(std::string child = "agent-1", std::string batch = "b1") {
    return ProgressFact{ProgressChildKey{"claude", child, child}, std::move(batch), "tool:1", ProgressFactKind::started,
                        ProgressStamp{"transcript", 4, "line-4", std::nullopt}, std::nullopt};
}

SessionSnapshot snapshot() {
    // A fixed clock keeps the snapshot independent of the time of the run.
    return SessionSnapshot(std::nullopt, TorvelClock([] { return timePointFromSecondsSince1970(0); }));
}

SubagentProgress ledger(const std::string& batch, const std::vector<std::string>& children) {
    SubagentProgress progress(ProgressScope::conversation, batch);
    // The fact must name the ledger's own batch, or its start would not be admitted. Equal stamps
    // do no harm, because order is kept for each child separately.
    for (const std::string& child : children) progress.apply(fact(child, batch));
    return progress;
}

} // namespace

TEST(SubagentProgressEvidence, normalizeNeedsEveryNamingText) {
    using Edit = std::function<void(ProgressOriginRecord&)>;
    // Each case spoils one part of a complete record. An empty batch and a missing type label are
    // tolerated, as neither is needed to tell which child, work or stamp is meant.
    const struct {
        const char* name;
        Edit edit;
        bool kept;
    } cases[] = {
        {"complete", [](ProgressOriginRecord&) {}, true},
        {"empty batch", [](ProgressOriginRecord& r) { r.fact->batch.clear(); }, true},
        {"no type label", [](ProgressOriginRecord& r) { r.fact->typeLabel.reset(); }, true},
        {"no fact", [](ProgressOriginRecord& r) { r.fact.reset(); }, false},
        {"no parent", [](ProgressOriginRecord& r) { r.parentID.clear(); }, false},
        {"no provider", [](ProgressOriginRecord& r) { r.fact->key.provider.clear(); }, false},
        {"no child", [](ProgressOriginRecord& r) { r.fact->key.child.clear(); }, false},
        {"no birth", [](ProgressOriginRecord& r) { r.fact->key.birth.clear(); }, false},
        {"no work", [](ProgressOriginRecord& r) { r.fact->work.clear(); }, false},
        {"no domain", [](ProgressOriginRecord& r) { r.fact->stamp.domain.clear(); }, false},
        {"no stamp id", [](ProgressOriginRecord& r) { r.fact->stamp.id.clear(); }, false},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so no edit carries over to the next.
        ProgressOriginRecord record{"parent", fact(), "human-1", ProgressStamp{"transcript", 1, "line-1", std::nullopt}};
        // The helper leaves the label empty; without this line the case that resets it would
        // change nothing.
        record.fact->typeLabel = "Explore";
        c.edit(record);
        const auto normalized = SubagentProgressEvidence::normalize(record);
        EXPECT_EQ(normalized.has_value(), c.kept) << c.name;
        if (normalized) {
            // The fact comes back unchanged, even where its batch is empty or its label is gone.
            EXPECT_EQ(normalized, record.fact) << c.name;
        }
    }
}

TEST(SubagentProgressEvidence, snapshotMergeTakesOrFoldsTheOtherLedger) {
    SessionSnapshot card = snapshot();
    // Nothing merged into nothing stays nothing; no empty ledger is created.
    card.mergeSubagentProgress(std::nullopt);
    EXPECT_EQ(card.subagentProgress, std::nullopt);

    const SubagentProgress other = ledger("b1", {"agent-1", "agent-2"});
    card.mergeSubagentProgress(other);
    EXPECT_EQ(card.subagentProgress, other);

    card.subagentProgress = ledger("b1", {"agent-3"});
    // A missing ledger on the other side must not erase the one already held.
    card.mergeSubagentProgress(std::nullopt);
    EXPECT_EQ(card.subagentProgress, ledger("b1", {"agent-3"}));

    card.mergeSubagentProgress(other);
    // With ledgers on both sides the snapshot has to give the same result as a direct merge:
    // agent-3 plus the other two, three entries.
    SubagentProgress expected = ledger("b1", {"agent-3"});
    expected.merge(other);
    EXPECT_EQ(card.subagentProgress, expected);
    EXPECT_EQ(card.subagentProgress->entries().size(), 3u);
}
