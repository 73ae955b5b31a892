/*
 * Keeps the books on subagents that fail, stop quietly or fall silent, and ties their deaths to
 * the session's failure. Each of these removals takes the subagent out of the live map, marks its
 * id closed and files an entry in reapedSubagentDeaths; loud deaths also add their reason to
 * recordedSubagentDeaths. Accounting later clears that list and seals the entries with a time. A
 * failure and its deaths are matched by that time and by the reason text, which lets the failure
 * be withdrawn or shortened when a limit explains the deaths or a reaped subagent completes after
 * all.
 */
#include "TorvelCore/Status/Engine/StatusEngine.h"

#include "TorvelCore/Status/StatusRecordText.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel {

namespace {

constexpr std::string_view errorKey = "error";
constexpr std::string_view agentTypeKeys[] = {"agent_type", "agentType"};
constexpr std::string_view fallbackAgentType = "Agent";
// A failure made of several deaths lists their reasons joined by this.
constexpr std::string_view reasonSeparator = "; ";

// Subagents in other states are not waited for, so their silence is never counted as a death.
bool isActive(const SubagentState& subagent) {
    return subagent.status == AgentActivity::working || subagent.status == AgentActivity::workingBackground ||
           subagent.status == AgentActivity::needsInput;
}

// An unset witness status compares unequal to both texts and so reads as no work shown.
bool witnessShowsWork(const SessionSnapshot& snapshot) {
    return snapshot.witnessStatus == "working" || snapshot.witnessStatus == "blocked";
}

// The removed subagent's type, else the one the event names, else "Agent".
std::string agentTypeOf(const std::optional<SubagentState>& removed, const HookEvent& event) {
    if (removed && !removed->agentType.empty()) return removed->agentType;
    for (std::string_view key : agentTypeKeys) {
        if (std::optional<std::string> raw = event.string(key)) {
            std::string type = Text::trimmed(*raw);
            if (!type.empty()) return type;
        }
    }
    return std::string(fallbackAgentType);
}

std::optional<SubagentState> takeSubagent(SessionSnapshot& on, const std::string& agentId) {
    const auto found = on.subagents.find(agentId);
    if (found == on.subagents.end()) return std::nullopt;
    // The state is moved out before the erase, which destroys the map's entry.
    SubagentState removed = std::move(found->second);
    on.subagents.erase(found);
    return removed;
}

// Splits a joined failure reason back into its parts: "a; b" gives "a" and "b", and text without
// the separator comes back whole as one part. An empty reason gives one empty part, never an empty
// list.
std::vector<std::string> reasonParts(std::string_view reason) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t next = reason.find(reasonSeparator, start);
        if (next == std::string_view::npos) {
            parts.emplace_back(reason.substr(start));
            return parts;
        }
        parts.emplace_back(reason.substr(start, next - start));
        start = next + reasonSeparator.size();
    }
}

} // namespace

std::string StatusEngine::QuietChildClose::reason(std::string_view agentType) const {
    const std::string subject = "subagent " + std::string(agentType);
    switch (value_) {
    case usageLimit: return subject + " stopped at the usage limit";
    case serverError: return subject + " stopped on a server error";
    }
    return subject + " stopped at the usage limit";
}

// Tells a child that is merely held up from one that failed. The comparison is made on the
// normalized token, and a missing, blank or different error gives nullopt.
std::optional<StatusEngine::QuietChildClose> StatusEngine::childWaitCause(const HookEvent& of) const {
    const std::optional<std::string> raw = of.string(errorKey);
    if (!raw || Text::isBlank(*raw)) return std::nullopt;
    const std::string token = StatusRecordText::normalizedErrorToken(*raw);
    if (token == "rate limit") return QuietChildClose::usageLimit;
    if (token == "server error") return QuietChildClose::serverError;
    return std::nullopt;
}

void StatusEngine::recordChildStopFailure(const std::string& agentId, const HookEvent& from, SessionSnapshot& on,
                                          TimePoint at) const {
    on.migrateObservedSubagentProgress();
    const bool wasClosed = on.closedSubagentIds.count(agentId) != 0;
    // Progress is noted before the subagent leaves the map. An id closed earlier is skipped, so
    // one death is not observed twice.
    if (!wasClosed) on.observeSubagentProgressRemoval(agentId, ProgressFactKind::stopped);
    const std::optional<SubagentState> removed = takeSubagent(on, agentId);
    // A repeated stop still clears a stray map entry above, but adds no second reason and does not
    // overwrite the death already filed.
    if (wasClosed) return;

    const std::string agentType = agentTypeOf(removed, from);
    on.closedSubagentIds.insert(agentId);
    const std::string reason = "subagent " + agentType + " stopped: " + failure(from, at).reason;
    on.reapedSubagentDeaths.insert_or_assign(agentId, ReapedSubagentDeath(agentType, reason, false));
    // The same text goes into both collections. applyCompletionFromReapedSubagent finds the list
    // entry by comparing it with the filed reason, so the two must stay identical.
    on.recordedSubagentDeaths.push_back(reason);
}

// Follows the same steps as recordChildStopFailure but adds nothing to recordedSubagentDeaths, so
// this close alone gives accountRecordedDeaths nothing to act on. Progress is noted as unconfirmed
// rather than stopped.
void StatusEngine::closeSubagentQuietly(const std::string& agentId, const HookEvent& from, SessionSnapshot& on,
                                        QuietChildClose because) const {
    on.migrateObservedSubagentProgress();
    const bool wasClosed = on.closedSubagentIds.count(agentId) != 0;
    if (!wasClosed) on.observeSubagentProgressRemoval(agentId, ProgressFactKind::unconfirmed);
    const std::optional<SubagentState> removed = takeSubagent(on, agentId);
    if (wasClosed) return;

    const std::string agentType = agentTypeOf(removed, from);
    on.closedSubagentIds.insert(agentId);
    on.reapedSubagentDeaths.insert_or_assign(
        agentId, ReapedSubagentDeath(agentType, because.reason(agentType), false, std::nullopt,
                                     because == QuietChildClose::usageLimit,
                                     because == QuietChildClose::serverError));
}

void StatusEngine::reapSilentSubagents(SessionSnapshot& on, TimePoint at) const {
    // While the pane shows work or a block, silence from the subagents proves nothing, so none is
    // reaped.
    if (on.subagents.empty() || witnessShowsWork(on)) return;

    // Ids are collected first and removed in a second loop, because erasing from the map while
    // iterating over it would invalidate the current position.
    std::vector<std::string> silent;  // the map keeps agent ids in ascending order
    for (const auto& [agentId, subagent] : on.subagents) {
        if (!isActive(subagent)) continue;
        // A subagent inside a tool call is measured against its own threshold, as a tool may run
        // without sending events.
        const double threshold = subagent.currentTool ? constants().subagentMidToolPruneThreshold
                                                      : constants().subagentPruneThreshold;
        if (secondsBetween(subagent.lastEventAt, at) >= threshold) silent.push_back(agentId);
    }

    for (const std::string& agentId : silent) {
        on.migrateObservedSubagentProgress();
        const std::optional<SubagentState> removed = takeSubagent(on, agentId);
        const std::string agentType = removed ? removed->agentType : std::string();
        on.closedSubagentIds.insert(agentId);
        const std::string reason = "subagent " + agentType + " stopped responding";
        // During a usage-limit stall the silence is the limit's doing, not a death of its own.
        const bool stalled = on.limitStall.has_value();
        on.observeSubagentProgressRemoval(agentId, stalled ? ProgressFactKind::unconfirmed : ProgressFactKind::reaped);
        if (!stalled) on.recordedSubagentDeaths.push_back(reason);
        on.reapedSubagentDeaths.insert_or_assign(agentId,
                                                 ReapedSubagentDeath(agentType, reason, false, std::nullopt, stalled));
    }
}

void StatusEngine::accountRecordedDeaths(SessionSnapshot& on, TimePoint at) const {
    // Filed deaths are pinned only when at least one loud death is waiting; an empty list leaves
    // them all untouched.
    if (on.recordedSubagentDeaths.empty()) return;
    on.recordedSubagentDeaths.clear();
    for (auto& [agentId, death] : on.reapedSubagentDeaths) {
        if (death.pinned || death.isAbsorbed()) continue;
        death.pinned = true;
        // This time is the link to the failure. The methods below treat a death as part of it only
        // if sealedAt equals occurredAt, so both have to be given the same moment.
        death.sealedAt = at;
    }
}

// Puts the deaths down to the limit: pending reasons are dropped so they cannot be accounted for
// later, and the filed entries stay, so a late completion can still be matched.
void StatusEngine::absorbRecordedDeaths(SessionSnapshot& on) const {
    on.recordedSubagentDeaths.clear();
    for (auto& [agentId, death] : on.reapedSubagentDeaths) {
        if (!death.isAbsorbed()) death.absorbedByLimit = true;
    }
}

void StatusEngine::withdrawFailurePinnedFromAbsorbedDeaths(SessionSnapshot& on, TimePoint at) const {
    // A failure the user has already acknowledged is left as it is.
    if (!on.failure || on.failureAcknowledged) return;
    std::vector<std::string> sealedIds;
    std::vector<std::string> reasons;
    for (const auto& [agentId, death] : on.reapedSubagentDeaths) {
        if (death.pinned && death.sealedAt == on.failure->occurredAt) {
            sealedIds.push_back(agentId);
            reasons.push_back(death.reason);
        }
    }
    if (sealedIds.empty()) return;

    std::vector<std::string> parts = reasonParts(on.failure->reason);
    // Sorting both sides makes the comparison independent of order while still counting
    // duplicates. If the failure holds one reason more than the sealed deaths, such as an error of
    // the session itself, the lists differ and it stays.
    std::sort(parts.begin(), parts.end());
    std::sort(reasons.begin(), reasons.end());
    if (parts != reasons) return;

    on.failure.reset();
    on.failureAcknowledged = false;
    for (const std::string& agentId : sealedIds) on.reapedSubagentDeaths.at(agentId).absorbedByLimit = true;
    // needsInput is left only when no open prompt needs it as well.
    if (on.status == AgentActivity::needsInput && on.openPrompts.empty()) move(AgentActivity::idle, on, at);
}

// Undoes a death when the subagent turns out to have finished. The entry is returned, or nullopt
// for an id that was never reaped, and its reason is taken out of the pending list or the failure,
// depending on whether it was pinned.
std::optional<ReapedSubagentDeath> StatusEngine::applyCompletionFromReapedSubagent(const std::string& agentId,
                                                                                   SessionSnapshot& on,
                                                                                   TimePoint at) const {
    const auto found = on.reapedSubagentDeaths.find(agentId);
    if (found == on.reapedSubagentDeaths.end()) return std::nullopt;
    // Copied because the erase below destroys the entry, while its reason and seal are still
    // needed.
    const ReapedSubagentDeath death = found->second;
    on.reapedSubagentDeaths.erase(found);
    // Reopening the id lets a later stop of the same subagent be recorded again.
    on.closedSubagentIds.erase(agentId);

    if (!death.pinned) {
        auto& recorded = on.recordedSubagentDeaths;
        // Removes a single match. Two subagents of the same type can share a reason, and the other
        // one's must remain.
        if (const auto reason = std::find(recorded.begin(), recorded.end(), death.reason); reason != recorded.end()) {
            recorded.erase(reason);
        }
        return death;
    }

    // A failure from another moment does not contain this death, so it is left alone.
    if (!on.failure || !death.sealedAt || on.failure->occurredAt != *death.sealedAt) return death;
    std::vector<std::string> parts = reasonParts(on.failure->reason);
    const auto part = std::find(parts.begin(), parts.end(), death.reason);
    if (part == parts.end()) return death;
    parts.erase(part);

    // With "x; y" and the death "x", the failure becomes "y" and keeps its hint and time. Keeping
    // occurredAt matters, since the remaining deaths are matched to it by that value.
    if (!parts.empty()) {
        on.failure = FailureInfo{Text::join(parts, reasonSeparator), on.failure->recoveryHint, on.failure->occurredAt};
        return death;
    }
    on.failure.reset();
    on.failureAcknowledged = false;
    // The failure was the last reason to ask, so the status is chosen anew: a limit stall rests,
    // live subagents mean working, young background work means workingBackground, and otherwise
    // the session goes idle.
    if (on.status == AgentActivity::needsInput && on.openPrompts.empty()) {
        if (on.limitStall) {
            move(AgentActivity::idle, on, at);
        } else if (on.activeSubagentCount() > 0) {
            move(AgentActivity::working, on, at);
        } else if (on.holdsYoungBackgroundWork(at, constants().backgroundWorkRestAfter)) {
            move(AgentActivity::workingBackground, on, at);
        } else {
            move(AgentActivity::idle, on, at);
        }
    }
    return death;
}

} // namespace torvel
