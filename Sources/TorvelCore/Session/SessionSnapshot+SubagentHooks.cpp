#include "TorvelCore/Session/SessionSnapshot.h"

#include <array>

namespace torvel {

namespace {

// The hook names that say something about a child agent's life.
constexpr std::array<std::string_view, 8> recordedHookNames = {
    "SubagentStart", "SessionStart", "UserPromptSubmit", "PreToolUse",
    "PostToolUse",   "SubagentStop", "Stop",             "SessionEnd",
};

} // namespace

void SessionSnapshot::observeSubagentProgressHook(std::string_view agentID, std::string_view eventName,
                                                  std::optional<std::string_view> typeLabel) {
    bool recorded = false;
    for (std::string_view name : recordedHookNames) recorded = recorded || name == eventName;
    if (!recorded) return;

    migrateObservedSubagentProgress();
    if (!subagentProgress) return;
    SubagentProgress& ledger = *subagentProgress;

    const std::string id(agentID);
    const ProgressChildKey key{source, id, id};
    const std::string observedWork = "observed:" + id;

    // Only a ledger that follows the whole conversation takes children from hooks; a closed
    // subagent is not admitted again by its late events.
    if (!ledger.entry(key) && ledger.scope() == ProgressScope::conversation && !closedSubagentIds.contains(id)) {
        ProgressEntry seeded;
        seeded.key = key;
        seeded.work = observedWork;
        seeded.outcome = ProgressOutcome::running;
        if (typeLabel) seeded.typeLabel = std::string(*typeLabel);
        ledger.seedRetained({seeded});
    }

    // An entry that follows other work, such as one made from transcript evidence, is not the hook's.
    const std::optional<ProgressEntry> entry = ledger.entry(key);
    if (!entry || entry->work != observedWork) return;

    if (eventName == "SubagentStop") {
        ProgressFact fact;
        fact.key = key;
        fact.batch = ledger.batch();
        fact.work = entry->work;
        fact.kind = ProgressFactKind::completed;
        // The sequence never advances, so only the first stop of an entry counts.
        fact.stamp = ProgressStamp{"hook", 0, "SubagentStop", std::nullopt};
        ledger.apply(fact);
    } else if (eventName == "Stop" || eventName == "SessionEnd") {
        ledger.noteUnconfirmed(key);
    }
}

} // namespace torvel
