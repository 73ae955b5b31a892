/*
 * Keeps the stirs as one JSON object under a single defaults key, session id to seconds since the
 * reference date. Recording loads the whole map, changes one key, prunes and writes the map back.
 */
#include "TorvelCore/Liveness/AutoArchiveCensusStirs.h"

#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/ReferenceDate.h"

namespace torvel::AutoArchiveCensusStirs {

Stirs load(const UserDefaults& defaults) {
    const std::optional<Bytes> data = defaults.dataForKey(defaultsKey);
    if (!data) return {};
    const JSON json = JSON::parse(asStringView(*data), nullptr, false);
    if (!json.is_object()) return {};
    Stirs stirs;
    for (const auto& [key, value] : json.items()) {
        // One value that is not a number makes the whole object read as empty, including the
        // entries already converted.
        if (!value.is_number()) return {};
        stirs[key] = timePointFromSecondsSinceReferenceDate(value.get<double>());
    }
    return stirs;
}

Stirs prune(const Stirs& stirs, TimePoint now) {
    Stirs kept;
    for (const auto& [key, at] : stirs) {
        // A stir later than `now` has a negative age and stays; an age of exactly 604,800 seconds
        // stays too.
        if (secondsBetween(at, now) <= keptSeconds) kept.emplace(key, at);
    }
    return kept;
}

void record(std::string_view key, TimePoint at, UserDefaults& defaults) {
    if (key.empty()) return;
    const Stirs stored = load(defaults);
    Stirs changed = stored;
    const auto found = stored.find(std::string(key));
    changed[std::string(key)] = found != stored.end() && found->second > at ? found->second : at;
    changed = prune(changed, at);
    // Compared with the map as loaded, so an expired entry dropped by the pruning causes a write
    // even when this key kept its time.
    if (changed == stored) return;
    JSON json = JSON::object();
    for (const auto& [stirKey, stirAt] : changed) json[stirKey] = secondsSinceReferenceDate(stirAt);
    defaults.set(bytesOf(json.dump()), defaultsKey);
}

void recordIfCensusOnly(const SessionSnapshot& card, UserDefaults& defaults) {
    if (!card.claudeAgentListOnly || !card.providerSessionId || !card.lastStirAt) return;
    record(*card.providerSessionId, *card.lastStirAt, defaults);
}

} // namespace torvel::AutoArchiveCensusStirs
