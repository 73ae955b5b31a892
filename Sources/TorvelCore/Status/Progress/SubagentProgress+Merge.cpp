/*
 * Merges another copy of a progress ledger into this one. Copies of the same batch are united;
 * otherwise the batch frontiers decide which ledger's batch and set of children survive, and the
 * other side only refines children already there. Refinement replays each domain's latest stamp as
 * a fact through updateEntry, so merged knowledge passes the same ordering and work checks as live
 * facts.
 */
#include "TorvelCore/Status/Progress/SubagentProgress.h"

#include <utility>

namespace torvel {

namespace {

// The fact that replays what an incoming entry knows of one domain.
ProgressFactKind replayedKind(const ProgressEntry& incoming, const std::string& domain) {
    // The domain's own verdict comes before the combined outcome. If one stream said completed and
    // another stopped, the entry reads unknown, yet each stream is replayed with what it said.
    if (const auto& terminals = incoming.terminalByDomain) {
        if (const auto terminal = terminals->find(domain); terminal != terminals->end()) {
            return terminal->second == ProgressOutcome::completed ? ProgressFactKind::completed
                                                                  : ProgressFactKind::stopped;
        }
    }
    switch (incoming.outcome) {
    case ProgressOutcome::running: return ProgressFactKind::resumed;
    case ProgressOutcome::completed: return ProgressFactKind::completed;
    case ProgressOutcome::stopped:
        // Keeps the reaper's guess provisional, so that a later verdict can still replace it.
        return incoming.reaperProvisional ? ProgressFactKind::reaped : ProgressFactKind::stopped;
    case ProgressOutcome::unknown: return ProgressFactKind::unconfirmed;
    }
    return ProgressFactKind::unconfirmed;
}

// Some domain lies in both frontiers with `behind`'s stamp earlier than `ahead`'s.
bool frontierBehind(const std::map<std::string, ProgressStamp>& behind,
                    const std::map<std::string, ProgressStamp>& ahead) {
    for (const auto& [domain, stamp] : behind) {
        const auto other = ahead.find(domain);
        if (other != ahead.end() && stamp.sequence < other->second.sequence) return true;
    }
    return false;
}

} // namespace

void SubagentProgress::merge(const SubagentProgress& other) {
    if (other.batch_ == batch_) {
        for (const ProgressEntry& incoming : other.entries_) {
            // Unknown children are admitted only when the batches match; they are copied whole,
            // with their stamps and outcome.
            if (indexByKey.count(incoming.key) == 0) seedRetained({incoming});
        }
        mergeKnownEntries(other.entries_);
        return;
    }
    // A conversation ledger without a frontier also yields to one that has a frontier, as there is
    // no shared domain to compare.
    const bool otherAhead = frontierBehind(batchFrontier_, other.batchFrontier_) ||
                            (scope_ == ProgressScope::conversation && batchFrontier_.empty() &&
                             !other.batchFrontier_.empty());
    const bool thisAhead = frontierBehind(other.batchFrontier_, batchFrontier_);
    // If each side is ahead in some domain, or neither is, this ledger keeps its batch.
    if (otherAhead && !thisAhead) {
        // Copied before the assignment below overwrites entries_. Children that the other ledger
        // lacks are dropped, since mergeKnownEntries skips unknown keys.
        const std::vector<ProgressEntry> kept = entries_;
        *this = other;
        mergeKnownEntries(kept);
    } else {
        mergeKnownEntries(other.entries_);
    }
}

void SubagentProgress::mergeKnownEntries(const std::vector<ProgressEntry>& incoming) {
    for (const ProgressEntry& entry : incoming) {
        const auto found = indexByKey.find(entry.key);
        if (found == indexByKey.end()) continue;
        const std::size_t position = found->second;
        ProgressEntry& held = entries_[position];
        // An entry without stamps has no order to compare against, so one with stamps replaces it
        // whole, and the counts move with the outcome.
        if (held.lastByDomain.empty()) {
            if (entry.lastByDomain.empty()) continue;
            count(held.outcome, -1);
            held = entry;
            count(held.outcome, 1);
            continue;
        }
        // Domains in ascending order; the map's byte order of UTF-8 is the order of scalars.
        for (const auto& [domain, stamp] : entry.lastByDomain) {
            ProgressFact fact;
            fact.key = entry.key;
            // Filled in for completeness of the fact; updateEntry itself does not compare batches.
            fact.batch = batch_;
            fact.work = entry.work;
            fact.kind = replayedKind(entry, domain);
            fact.stamp = stamp;
            fact.typeLabel = entry.typeLabel;
            updateEntry(position, fact);
        }
    }
}

} // namespace torvel
