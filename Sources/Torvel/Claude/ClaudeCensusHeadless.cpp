/*
 * Shows print-mode Claude runs as subagent rows on the card of a session above them. List records
 * go through observeClaudeCensusHeadless, which stores the runs it recognises, and
 * pruneAfterCompleteRead drops those that have gone. The refresh then climbs the process tree from
 * each stored run until a card claims an ancestor, writes the row through the host and takes back
 * rows whose card changed. These steps share three maps: the runs, the card that carries each run,
 * and the processes that send hooks themselves.
 */
#include "Torvel/Claude/ClaudeCensusHeadless.h"

#include "TorvelCore/Claude/ClaudeChildLink.h"
#include "TorvelCore/Support/TorvelClock.h"

#include <charconv>
#include <set>

namespace torvel {

ClaudeCensusHeadless::ClaudeCensusHeadless(ClaudeCensusHeadlessHost& host,
                                           const ClaudeChildProcessFacts& facts)
    : host(host), facts(facts) {}

std::string ClaudeCensusHeadless::agentIDOf(const ProcessIdentity& process) {
    // The start as the shortest decimal that reads back; whole seconds still end in ".0".
    char buffer[64];
    // An unknown start becomes 0. Pid 42 started at 1712345678 gives
    // "claude-print:42:1712345678.0"; text that already has a point or an exponent is kept as it
    // is.
    const double seconds = process.startTime ? secondsSince1970(*process.startTime) : 0;
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    std::string start(buffer, written.ptr);
    if (start.find_first_of(".e") == std::string::npos) start += ".0";
    return "claude-print:" + std::to_string(process.pid) + ":" + start;
}

void ClaudeCensusHeadless::recordHookProcess(std::int32_t pid) {
    // The whole identity is stored, not just the pid, so a later process with the same pid isn't
    // mistaken for this one.
    if (const std::optional<ProcessIdentity> live = facts.liveIdentity(pid)) claudeCensusHookProcesses[pid] = *live;
}

bool ClaudeCensusHeadless::observeClaudeCensusHeadless(const ClaudeAgentList::Record& record, const std::string& key,
                                                       const std::string& profile) {
    const std::optional<ProcessIdentity> live = record.pid ? facts.liveIdentity(*record.pid) : std::nullopt;
    const std::optional<std::vector<std::string>> arguments =
        live ? facts.links.arguments(live->pid) : std::nullopt;
    // Only an entry with the record's pid can vouch for it. If another process now has that pid,
    // the record is tested afresh below.
    if (const auto known = claudeCensusHeadlessProcesses.find(key);
        known != claudeCensusHeadlessProcesses.end() && known->second.process.pid == record.pid) {
        // A run recognised once stays one while its process can no longer be probed.
        if (!live || (*live == known->second.process && !arguments)) return true;
    }
    // Liveness is asked again after the arguments were read, since the process may have ended in
    // between. A record that fails here also loses any entry stored under its key.
    if (!live || !live->startTime || !arguments || !ClaudeChildLink::isPrintArgv(*arguments) ||
        !facts.isLive(*live)) {
        claudeCensusHeadlessProcesses.erase(key);
        return false;
    }
    claudeCensusHeadlessProcesses.insert_or_assign(key, ClaudeCensusHeadlessProcess{profile, *live, agentIDOf(*live)});
    return true;
}

void ClaudeCensusHeadless::pruneAfterCompleteRead(const std::string& profile,
                                                  const std::set<std::string>& foundHeadless) {
    // All three conditions must hold, so a run the read missed stays while its process lives, and
    // other profiles are untouched.
    std::erase_if(claudeCensusHeadlessProcesses, [&](const auto& entry) {
        const auto& [key, run] = entry;
        return run.profile == profile && !foundHeadless.contains(key) && !facts.isLive(run.process);
    });
}

bool ClaudeCensusHeadless::cardMatches(const SessionSnapshot& card, std::int32_t ancestor) const {
    // When the card's own pid matches, its liveness alone decides and the list identity is not
    // consulted.
    if (card.cliPid == ancestor) return facts.isLive(ProcessIdentity{ancestor, card.cliStartTime});
    if (ancestor < 1 || !card.claudeAgentListIdentity || card.claudeAgentListIdentity->pid != ancestor) return false;
    const std::optional<ProcessIdentity> live = facts.liveIdentity(ancestor);
    if (!live) return false;
    const std::optional<TimePoint>& listedStart = card.claudeAgentListIdentity->startedAt;
    // The process may not be younger than the list says: listed 100 with a live start of 98
    // matches, 105 does not. Without a listed start the pid is enough.
    return !listedStart || (live->startTime && *listedStart >= *live->startTime);
}

std::optional<std::string> ClaudeCensusHeadless::parentCardOf(std::int32_t ancestor,
                                                              const std::set<std::string>& hidden) const {
    std::optional<std::string> found;
    for (const auto& [key, card] : host.headlessCensusCards()) {
        if (card.isRemote() || hidden.contains(key) || card.isTombstone || card.exitSealed) continue;
        if (!cardMatches(card, ancestor)) continue;
        if (found) return std::nullopt;   // two cards claim the process: neither is chosen
        found = key;
    }
    return found;
}

void ClaudeCensusHeadless::carry(const std::string& cardKey, const ClaudeCensusHeadlessProcess& run, TimePoint now) {
    const SessionSnapshot& card = host.headlessCensusCards().at(cardKey);
    const auto existing = card.subagents.find(run.agentID);
    const TorvelClock atNow([now] { return now; });
    SubagentState state = existing != card.subagents.end() ? existing->second : SubagentState(run.agentID, "Agent", atNow);
    state.startTime = run.process.startTime.value_or(now);
    // Limits how often a row is written: last event at 100 and now 120 is 20 seconds, so nothing
    // is sent; at 130 the row is refreshed.
    if (existing != card.subagents.end() && secondsBetween(existing->second.lastEventAt, now) < rowRefreshSeconds) {
        return;
    }
    state.recordEvent(now);
    host.putHeadlessSubagent(cardKey, state);
}

void ClaudeCensusHeadless::refreshClaudeCensusHeadlessSubagents(TimePoint now) {
    std::erase_if(claudeCensusHookProcesses, [&](const auto& entry) {
        return !facts.isLive(entry.second) || !facts.running(entry.first);
    });
    // Recorded parents keep the refresh going even with no runs left, so that their rows can still
    // be dropped at the end.
    if (claudeCensusHeadlessProcesses.empty() && claudeCensusHeadlessParents.empty()) return;
    // With the runs cleared no parent is found below, so every row recorded earlier is taken back.
    if (!host.claudeSourceEnabled()) claudeCensusHeadlessProcesses.clear();

    // Must come before candidates are chosen: a live process with an ordinary card of its own is
    // recorded here, which keeps it from becoming another card's row.
    for (const auto& [key, card] : host.headlessCensusCards()) {
        if (card.source != "claude" || card.isRemote() || card.claudeAgentListOnly || !card.cliPid ||
            !card.cliStartTime) {
            continue;
        }
        if (facts.isLive(ProcessIdentity{*card.cliPid, card.cliStartTime})) recordHookProcess(*card.cliPid);
    }
    const std::set<std::string> hidden = host.headlessCensusHiddenIds();

    // These point into the map of runs, so that map must not change until the walk is done.
    std::vector<const ClaudeCensusHeadlessProcess*> candidates;
    std::set<std::int32_t> candidatePids;
    for (const auto& [key, run] : claudeCensusHeadlessProcesses) {
        const std::int32_t pid = run.process.pid;
        if (!facts.isLive(run.process) || !facts.running(pid)) continue;
        if (const auto hooks = claudeCensusHookProcesses.find(pid);
            hooks != claudeCensusHookProcesses.end() && hooks->second == run.process) {
            continue;
        }
        candidates.push_back(&run);
        candidatePids.insert(pid);
    }

    std::map<std::string, std::string> parents;
    const std::int32_t ownPid = host.headlessCensusOwnPid();
    // Climbs from each run to the nearest ancestor with a card. If 300 was started by run 200, and
    // 200 by the session 100, both rows land on the card of 100. An ancestor without a card is
    // passed over.
    for (const ClaudeCensusHeadlessProcess* run : candidates) {
        std::set<std::int32_t> visited{run->process.pid};
        std::int32_t current = run->process.pid;
        for (int step = 0; step < maximumWalk; ++step) {
            const std::optional<std::int32_t> parent = facts.links.parentOf(current);
            // Stops at the top of the tree, at the app itself or at a pid already seen, which
            // would mean a loop.
            if (!parent || *parent <= 1 || *parent == ownPid || !visited.insert(*parent).second) break;
            current = *parent;
            // A run started by another run belongs to the ordinary card above both.
            if (candidatePids.contains(current)) continue;
            if (const std::optional<std::string> card = parentCardOf(current, hidden)) {
                parents[run->agentID] = *card;
                carry(*card, *run, now);
                break;
            }
        }
    }

    // A row is dropped from its old card when the run has ended, has no card now or moved to
    // another. A card that no longer exists needs no call.
    for (const auto& [agentID, cardKey] : claudeCensusHeadlessParents) {
        const auto now = parents.find(agentID);
        if (now != parents.end() && now->second == cardKey) continue;
        if (host.headlessCensusCards().contains(cardKey)) host.dropHeadlessSubagent(cardKey, agentID);
    }
    // Replaced as a whole, so the next refresh compares against exactly what this one placed.
    claudeCensusHeadlessParents = std::move(parents);
}

} // namespace torvel
