/*
 * Builds a session's subagent ledger from the known subagents and the reaped deaths, then records
 * removals, a lost roster and ledgers merged from elsewhere in it. Migration runs on demand before
 * a removal or a roster loss is noted. It does nothing once a ledger exists, so later changes to
 * the two maps are not picked up by it. Seeded entries carry the agent id in their key and an
 * "observed:" work name, by which later hook events find them.
 */
#include "TorvelCore/Session/SessionSnapshot.h"

#include <limits>
#include <string>
#include <vector>

namespace torvel {

namespace {

// A child seen through its hooks is named by its agent id alone: one life per id.
ProgressChildKey observedKey(const std::string& source, std::string_view agentID) {
    return ProgressChildKey{source, std::string(agentID), std::string(agentID)};
}

// The hook observer compares an entry's work with this exact text, so a change of prefix here
// alone would make it ignore the seeded entries.
std::string observedWork(std::string_view agentID) { return "observed:" + std::string(agentID); }

ProgressEntry seededEntry(const std::string& source, const std::string& agentID, ProgressOutcome outcome,
                          bool reaperProvisional, const std::string& typeLabel) {
    ProgressEntry entry;
    entry.key = observedKey(source, agentID);
    entry.work = observedWork(agentID);
    entry.outcome = outcome;
    entry.reaperProvisional = reaperProvisional;
    entry.typeLabel = typeLabel;
    return entry;
}

// Wider than `isAtRest`: a child that needs input counts as resting too, so it is seeded as
// unknown rather than running.
bool isResting(AgentActivity status) {
    return status == AgentActivity::needsInput || status == AgentActivity::finishedFlare ||
           status == AgentActivity::idle;
}

} // namespace

void SessionSnapshot::migrateObservedSubagentProgress() {
    if (subagentProgress) return;
    SubagentProgress progress(ProgressScope::conversation, "conversation");
    std::vector<ProgressEntry> seeds;
    // Both maps iterate in ascending order of agent id.
    for (const auto& [agentID, state] : subagents) {
        seeds.push_back(seededEntry(source, agentID,
                                    isResting(state.status) ? ProgressOutcome::unknown : ProgressOutcome::running,
                                    false, state.agentType));
    }
    for (const auto& [agentID, death] : reapedSubagentDeaths) {
        // An id present in both maps is seeded once, from its live state, and its recorded death
        // is passed over.
        if (subagents.count(agentID) != 0) continue;
        // An absorbed death was explained by a stall or wait; only the others rest on the reaper's word.
        const bool absorbed = death.isAbsorbed();
        seeds.push_back(seededEntry(source, agentID, absorbed ? ProgressOutcome::unknown : ProgressOutcome::stopped,
                                    !absorbed, death.agentType));
    }
    progress.seedRetained(seeds);
    subagentProgress = std::move(progress);
}

void SessionSnapshot::observeSubagentProgressRemoval(std::string_view agentID, ProgressFactKind kind) {
    migrateObservedSubagentProgress();
    if (!subagentProgress) return;
    const ProgressChildKey key = observedKey(source, agentID);
    const std::optional<ProgressEntry> entry = subagentProgress->entry(key);
    if (!entry) return;

    // Sequences are counted per domain, so a stop reported by a hook and a removal by the reaper
    // do not use up each other's numbers.
    const std::string domain = kind == ProgressFactKind::stopped ? "hook-failure" : "reaper";
    std::uint64_t last = 0;
    if (const auto found = entry->lastByDomain.find(domain); found != entry->lastByDomain.end()) {
        last = found->second.sequence;
    }
    // One more would wrap around to 0 and no longer be later than the last, so the removal is
    // dropped.
    if (last == std::numeric_limits<std::uint64_t>::max()) return;
    const std::uint64_t sequence = last + 1;

    ProgressFact fact;
    fact.key = key;
    fact.batch = subagentProgress->batch();
    fact.work = entry->work;
    fact.kind = kind;
    // With work "observed:a1" and a last sequence of 4, the stamp carries 5 and "observed:a1:5".
    fact.stamp = ProgressStamp{domain, sequence, entry->work + ":" + std::to_string(sequence), std::nullopt};
    subagentProgress->apply(fact);
}

void SessionSnapshot::observeSubagentRosterLost() {
    // With both maps empty there is nothing to seed, so no empty ledger is made; one that already
    // exists is still unconfirmed below.
    if (!subagents.empty() || !reapedSubagentDeaths.empty()) migrateObservedSubagentProgress();
    if (subagentProgress) subagentProgress->unconfirmRunning();
}

void SessionSnapshot::mergeSubagentProgress(const std::optional<SubagentProgress>& from) {
    if (!from) return;
    if (!subagentProgress) {
        subagentProgress = from;
        return;
    }
    subagentProgress->merge(*from);
}

} // namespace torvel
