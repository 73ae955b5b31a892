/*
 * Turns three kinds of evidence about child agents (ready facts, origin records and a transcript
 * window) into entries of the parent's progress ledger. Each ingest or observe function copies the
 * ledger, gets the live one from ledgerOf, changes it and compares the two, so a ledger that was
 * only just made or migrated also counts as a change. Records and window entries are folded in
 * order, because a human batch must be open before the child steps that follow it are stamped with
 * the ledger's current batch. The window path hands each Codex step to applyParentProgress, which
 * works on the ledger alone and reports nothing back.
 */
#include "Torvel/Claude/SubagentProgressIntake.h"

#include "TorvelCore/Status/Progress/SubagentProgressEvidence.h"
#include "TorvelCore/Support/Base64.h"

#include <algorithm>

namespace torvel::SubagentProgressIntake {

namespace {

// The parent's ledger, made from its observed subagents when it has none yet.
SubagentProgress& ledgerOf(SessionSnapshot& parent) {
    parent.migrateObservedSubagentProgress();
    // The migration may leave the parent without a ledger, so an empty one is made here and the
    // dereference below always has a value.
    if (!parent.subagentProgress) parent.subagentProgress = SubagentProgress(ProgressScope::conversation, "conversation");
    return *parent.subagentProgress;
}

// Base64 text holds no colon, so the colon that ends a turn's prefix cannot be mistaken for part
// of the turn's id.
std::string base64(const std::string& text) { return Base64::encoded(Bytes(text.begin(), text.end())); }

} // namespace

bool ingestProgress(SessionSnapshot& parent, const std::vector<ProgressFact>& facts) {
    // Leaving before ledgerOf keeps an empty list from giving the parent a ledger.
    if (facts.empty()) return false;
    const std::optional<SubagentProgress> before = parent.subagentProgress;
    SubagentProgress& ledger = ledgerOf(parent);
    for (const ProgressFact& fact : facts) ledger.apply(fact);
    return parent.subagentProgress != before;
}

bool ingestProgressRecords(SessionSnapshot& parent, const std::vector<ProgressOriginRecord>& records) {
    const std::optional<SubagentProgress> before = parent.subagentProgress;
    for (const ProgressOriginRecord& record : records) {
        // The batch begins before this same record's fact is applied. ledgerOf is reached only by
        // records that carry a batch or a fact, so other records create no ledger.
        if (record.humanBatch && record.stamp) ledgerOf(parent).beginBatch(*record.humanBatch, *record.stamp);
        if (const std::optional<ProgressFact> fact = SubagentProgressEvidence::normalize(record)) {
            ingestProgress(parent, {*fact});
        }
    }
    // Compared with the copy from before the first record, so a change made by any record counts
    // and the inner results can be ignored.
    return parent.subagentProgress != before;
}

bool observeProgressPresence(SessionSnapshot& parent, const std::string& childID,
                             const std::optional<std::string>& typeLabel, bool running) {
    const std::optional<SubagentProgress> before = parent.subagentProgress;
    SubagentProgress& ledger = ledgerOf(parent);
    // In a ledger of another scope the child is not entered, and only the migration in ledgerOf
    // can still make this return true.
    if (ledger.scope() == ProgressScope::conversation) {
        ProgressEntry entry;
        entry.key = ProgressChildKey{parent.source, childID, childID};
        entry.work = "observed:" + childID;
        // A child that is not running may have ended in any way, so its outcome stays unknown and
        // is not taken for completed.
        entry.outcome = running ? ProgressOutcome::running : ProgressOutcome::unknown;
        entry.typeLabel = typeLabel;
        ledger.seedRetained({entry});
    }
    return parent.subagentProgress != before;
}

void applyParentProgress(const CodexSubagentActivity& activity, SubagentProgress& progress,
                         const SessionSnapshot& parent, const std::string& stream, std::uint64_t baseOffset) {
    const ProgressChildKey key{"codex", activity.threadId, activity.threadId};
    const std::string prefix = "parent-turn:" + base64(activity.parentTurn.value_or("conversation")) + ":";
    // With a base of 1000 and a record ending at 250 the sequence is 1250. The window path passes
    // a base of 0, so there the record's own end is the sequence.
    const std::uint64_t sequence = baseOffset + activity.recordEnd;
    // Read before anything is seeded. If the held work is the prefix plus "a", a completion in the
    // same parent turn closes that work even when its own item is "b"; work held from another turn
    // is left alone and the prefix plus "observed" is used.
    const std::optional<ProgressEntry> held = progress.entry(key);
    std::string work;
    ProgressFactKind kind = ProgressFactKind::started;
    if (activity.kind == "started" || activity.kind == "interacted") {
        work = prefix + activity.itemID.value_or(std::to_string(sequence));
        kind = activity.kind == "started" ? ProgressFactKind::started : ProgressFactKind::resumed;
    } else if (activity.kind == "completed") {
        // A completion closes the work its start opened within the same parent turn.
        work = held && held->work.starts_with(prefix) ? held->work : prefix + "observed";
        kind = ProgressFactKind::completed;
    } else {
        // Any other kind of step leaves the ledger untouched.
        return;
    }
    // A child the parent already lists but the ledger lacks is first seeded as unknown under the
    // same work, so the fact applied below meets an existing entry.
    if (!held && progress.scope() == ProgressScope::conversation && parent.subagents.contains(activity.threadId)) {
        ProgressEntry entry;
        entry.key = key;
        entry.work = work;
        entry.outcome = ProgressOutcome::unknown;
        progress.seedRetained({entry});
    }
    const ProgressStamp stamp{stream, sequence, activity.itemID.value_or("record:" + std::to_string(sequence)),
                              activity.at};
    progress.apply(ProgressFact{key, progress.batch(), work, kind, stamp, std::nullopt});
}

bool ingestProgressWindow(SessionSnapshot& parent, const TranscriptOriginWindow& window) {
    const bool bearsProgress = std::any_of(window.records.begin(), window.records.end(), [](const DoneOriginRecord& r) {
        return r.kind == DoneActivityKind::humanPrompt || r.childID;
    });
    // Without a human prompt or a child's record the window makes no ledger and moves no batch
    // stream.
    if (!bearsProgress) return false;
    // applyParentProgress looks children up in this copy, which shows the parent as it was before
    // ledgerOf and the loop changed it.
    const SessionSnapshot seen = parent;
    const std::optional<SubagentProgress> before = parent.subagentProgress;
    SubagentProgress& ledger = ledgerOf(parent);
    const std::string stream = "parent-rollout:" + window.epoch;
    // Must come before the loop: the stream is named by the window's epoch and reconciled at the
    // window's end before any record begins a batch on it.
    ledger.reconcileBatchStream(ProgressStamp{stream, window.end, "baseline:" + std::to_string(window.end), std::nullopt});
    for (const DoneOriginRecord& record : window.records) {
        // A Codex child thread's own prompts begin no batch of its parent's.
        if (record.kind == DoneActivityKind::humanPrompt && !parent.codexParentThreadId && record.work) {
            ledger.beginBatch(*record.work, ProgressStamp{stream, record.revision,
                                                          "record:" + std::to_string(record.revision), std::nullopt});
        }
        if (const std::optional<CodexSubagentActivity> activity = CodexSubagentActivity::of(record)) {
            applyParentProgress(*activity, ledger, seen, stream, 0);
        }
    }
    return parent.subagentProgress != before;
}

} // namespace torvel::SubagentProgressIntake
