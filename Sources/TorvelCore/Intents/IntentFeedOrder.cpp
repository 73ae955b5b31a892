/*
 * Turns the panel's groups into an ordered feed with one card per storage key. `feedIds` lists the
 * candidates; `cards` drops those without a session or state and settles shared keys with
 * `isLive`, which turns to the process probe only when the session's own fields do not decide. The
 * cards point into the `sessions` map, so it must outlive them and keep those entries.
 */
#include "TorvelCore/Intents/IntentFeedOrder.h"

#include "TorvelCore/Intents/IntentFeedModel.h"
#include "TorvelCore/Process/ProcessReader.h"

#include <cerrno>
#include <set>
#include <unordered_map>

namespace torvel::IntentFeedOrder {

std::vector<std::string> feedIds(const PanelGroups& groups) {
    std::vector<std::string> ids = groups.pinned;
    for (const PanelGroup& group : groups.groups) ids.insert(ids.end(), group.ids.begin(), group.ids.end());
    return ids;
}

bool isLive(const SessionSnapshot& session, const IntentProcessProbe& processes) {
    if (session.exitSealed || session.isTombstone) return false;
    if (session.archived && !session.cliPid) return false;
    // Without a usable pid nothing can disprove the session, so it counts as live. Zero and
    // negative values must stop here, since kill(2) takes them as process groups rather than one
    // process.
    if (!session.cliPid || *session.cliPid <= 0) return true;
    const std::int32_t pid = *session.cliPid;
    if (const std::optional<ProcessStatus> status = processes.status(pid)) {
        if (ProcessReader::isEndedState(status->state)) return false;
        // A pid handed on to another process must not make an ended card live again.
        if (session.cliStartTime && status->startTime && *status->startTime != *session.cliStartTime) return false;
        return true;
    }
    // Unreadable: another user's process answers the null signal with EPERM and is there.
    return processes.signalZero(pid) == EPERM;
}

std::vector<IntentFeedCard> cards(const std::vector<std::string>& candidateIds,
                                  const std::map<std::string, SessionSnapshot>& sessions, const StorageKey& storageKey,
                                  const IntentProcessProbe& processes) {
    std::vector<IntentFeedCard> list;
    list.reserve(candidateIds.size());
    std::unordered_map<std::string, std::size_t> winner;  // storage key -> position in `list`
    for (const std::string& id : candidateIds) {
        const auto found = sessions.find(id);
        if (found == sessions.end()) continue;
        const std::optional<IntentSessionState> state = IntentFeedModel::state(found->second);
        if (!state) continue;
        std::string key = storageKey(id, found->second);
        // The index this card will get in `list`, where losing cards are pushed too, so stored
        // positions stay right.
        const std::size_t position = list.size();
        // A later card is compared with the current winner, not the first card. With A ended and B
        // and C live under one key, B replaces A and C changes nothing. Processes are probed only
        // when a key repeats.
        if (const auto earlier = winner.find(key); earlier == winner.end()) {
            winner.emplace(key, position);
        } else if (!isLive(*list[earlier->second].session, processes) && isLive(found->second, processes)) {
            earlier->second = position;
        }
        list.push_back({id, &found->second, *state, std::move(key)});
    }
    // The hash map has no useful order; the sorted set restores the candidates' order, so winners
    // at 4, 0 and 2 come out as 0, 2, 4.
    std::set<std::size_t> kept;
    for (const auto& [key, position] : winner) kept.insert(position);
    std::vector<IntentFeedCard> result;
    result.reserve(kept.size());
    for (const std::size_t position : kept) result.push_back(std::move(list[position]));
    return result;
}

} // namespace torvel::IntentFeedOrder
