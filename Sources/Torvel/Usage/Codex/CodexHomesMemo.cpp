/*
 * Remembers the last sighting of each home, overwriting the earlier one, and forgets stale homes
 * only when the list is asked for.
 */
#include "Torvel/Usage/Codex/CodexHomesMemo.h"

namespace torvel {

void CodexHomesMemo::note(const std::vector<std::string>& homes, TimePoint at) {
    const std::lock_guard guard(lock);
    for (const std::string& home : homes) seen[home] = at;
}

std::vector<std::string> CodexHomesMemo::homes(TimePoint at, double within) {
    const std::lock_guard guard(lock);
    std::vector<std::string> kept;
    for (auto entry = seen.begin(); entry != seen.end();) {
        // A sighting exactly `within` seconds old is kept.
        if (secondsBetween(entry->second, at) > within) {
            entry = seen.erase(entry);
        } else {
            kept.push_back(entry->first);
            ++entry;
        }
    }
    return kept;
}

} // namespace torvel
