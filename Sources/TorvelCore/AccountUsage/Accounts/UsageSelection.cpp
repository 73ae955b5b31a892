/*
 * Keeps the user's ordered list of ticked accounts and a separately chosen main one, and matches
 * both against the candidates at hand. Ids without a candidate stay in the list, so an account
 * that is missing for a while returns to its old place. The initialised flag separates a list
 * never filled from one emptied on purpose, and only the former gets an automatic first pick.
 * Edits keep each id unique, and loading goes through the same normalising step as building a
 * selection.
 */
#include "TorvelCore/AccountUsage/Accounts/UsageSelection.h"

#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

#include <algorithm>
#include <set>

namespace torvel {

namespace {

constexpr std::string_view initializedKey = "initialized";
constexpr std::string_view orderedIDsKey = "orderedIDs";
constexpr std::string_view mainIDKey = "mainID";

bool contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The result points into the caller's vector, so it holds only while that vector is alive and
// unchanged.
const UsageCandidate* firstCandidate(const std::vector<UsageCandidate>& candidates, const std::string& id) {
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [&](const UsageCandidate& candidate) { return candidate.id == id; });
    return found == candidates.end() ? nullptr : &*found;
}

} // namespace

UsageSelection UsageSelection::make(bool initialized, std::vector<std::string> orderedIDs,
                                    std::optional<std::string> mainID) {
    UsageSelection selection;
    std::set<std::string> seen;
    for (std::string& id : orderedIDs) {
        // The set takes its own copy of the id before the move empties the original. [a, b, a]
        // becomes [a, b].
        if (seen.insert(id).second) selection.orderedIDs.push_back(std::move(id));
    }
    // A stored list with ticks in it thus never triggers the automatic pick, even if its flag says
    // false.
    selection.initialized = initialized || !selection.orderedIDs.empty();
    selection.mainID = std::move(mainID);
    return selection;
}

std::optional<UsageCandidate> UsageSelection::main(const std::vector<UsageCandidate>& candidates) const {
    if (mainID) {
        const UsageCandidate* candidate = firstCandidate(candidates, *mainID);
        // A main account without a candidate gives none here, so another account does not silently
        // take its place.
        return candidate ? std::optional<UsageCandidate>(*candidate) : std::nullopt;
    }
    for (const std::string& id : orderedIDs) {
        if (const UsageCandidate* candidate = firstCandidate(candidates, id)) return *candidate;
    }
    return std::nullopt;
}

std::vector<UsageCandidate> UsageSelection::visible(const std::vector<UsageCandidate>& candidates, TimePoint) const {
    std::vector<UsageCandidate> shown;
    for (const std::string& id : orderedIDs) {
        if (const UsageCandidate* candidate = firstCandidate(candidates, id)) shown.push_back(*candidate);
    }
    return shown;
}

std::size_t UsageSelection::retainedCount(const std::vector<UsageCandidate>& candidates) const {
    return static_cast<std::size_t>(std::count_if(orderedIDs.begin(), orderedIDs.end(), [&](const std::string& id) {
        return firstCandidate(candidates, id) == nullptr;
    }));
}

void UsageSelection::initializeIfNeeded(const std::vector<UsageCandidate>& candidates, TimePoint now) {
    if (initialized) return;
    const UsageCandidate* best = nullptr;
    double bestPressure = 0;
    for (const UsageCandidate& candidate : candidates) {
        if (!candidate.meter.isRecent(now)) continue;
        const double pressure = AccountUsageReader::pressure(candidate.meter, now);
        // The first recent candidate wins whatever its pressure, so the starting 0 is never
        // compared. Of pressures 0.4, 0.7 and 0.7, the smaller account key among the last two
        // decides, then the provider's raw value; the outcome does not hang on candidate order
        // unless all three are equal.
        const bool wins = !best || pressure > bestPressure ||
                          (pressure == bestPressure &&
                           (candidate.meter.accountKey < best->meter.accountKey ||
                            (candidate.meter.accountKey == best->meter.accountKey &&
                             rawValue(candidate.meter.provider) < rawValue(best->meter.provider))));
        if (wins) {
            best = &candidate;
            bestPressure = pressure;
        }
    }
    // Leaving the flag unset lets a later call try again once there is a recent reading.
    if (!best) return;
    initialized = true;
    if (!contains(orderedIDs, best->id)) orderedIDs.push_back(best->id);
}

void UsageSelection::set(const std::string& id, bool selected) {
    // Unticking sets the flag as well; otherwise `initializeIfNeeded` could tick an account again
    // right after the user removed the last one.
    initialized = true;
    if (selected) {
        if (!contains(orderedIDs, id)) orderedIDs.push_back(id);
        return;
    }
    std::erase(orderedIDs, id);
}

void UsageSelection::setMain(std::optional<std::string> id) { mainID = std::move(id); }

bool UsageSelection::forget(const std::set<std::string>& ids) {
    const std::size_t before = orderedIDs.size();
    std::erase_if(orderedIDs, [&](const std::string& id) { return ids.contains(id); });
    // Clearing the main account is a change in itself, even when none of the ids was ticked.
    if (mainID && ids.contains(*mainID)) {
        mainID.reset();
        return true;
    }
    return orderedIDs.size() < before;
}

void UsageSelection::clear() {
    // Marks the empty list as deliberate, so the automatic pick does not refill it.
    initialized = true;
    orderedIDs.clear();
}

bool UsageSelection::replace(const std::map<std::string, std::string>& mapping) {
    if (mapping.empty()) return false;
    bool changed = false;
    std::vector<std::string> rekeyed;
    std::set<std::string> placed;
    for (const std::string& id : orderedIDs) {
        const auto found = mapping.find(id);
        // Each id is looked up once, so mappings do not chain: with a to b and b to c, [a, b]
        // becomes [b, c]. The reference may point into `orderedIDs`, which therefore must stay
        // untouched until the loop ends.
        const std::string& next = found == mapping.end() ? id : found->second;
        if (next != id) changed = true;
        // With a mapped to c, [a, b, c] becomes [c, b]: the renamed id keeps the first place and
        // the later c is dropped.
        if (!placed.insert(next).second) {
            changed = true;
            continue;
        }
        rekeyed.push_back(next);
    }
    orderedIDs = std::move(rekeyed);
    // The main account is re-keyed on its own, since it need not be among the ticks.
    if (mainID) {
        const auto found = mapping.find(*mainID);
        if (found != mapping.end() && found->second != *mainID) {
            mainID = found->second;
            return true;
        }
    }
    return changed;
}

bool UsageSelection::follow(const std::string& from, const std::string& to) {
    // Does nothing when the old account is not ticked or the new one already is. Otherwise the new
    // id goes to the end and the old one stays ticked.
    if (!contains(orderedIDs, from) || contains(orderedIDs, to)) return false;
    orderedIDs.push_back(to);
    return true;
}

JSON UsageSelection::toJSON() const {
    JSON json = JSON::object();
    json[initializedKey] = initialized;
    json[orderedIDsKey] = orderedIDs;
    if (mainID) json[mainIDKey] = *mainID;
    return json;
}

std::optional<UsageSelection> UsageSelection::fromJSON(const JSON& json) {
    if (!json.is_object()) return std::nullopt;
    const std::optional<bool> initialized = JSONReading::boolean(json, initializedKey);
    const JSON* ids = JSONReading::member(json, orderedIDsKey);
    if (!initialized || !ids || !ids->is_array()) return std::nullopt;
    std::vector<std::string> orderedIDs;
    for (const JSON& id : *ids) {
        // One entry that is not text rejects the whole record instead of quietly losing a tick.
        if (!id.is_string()) return std::nullopt;
        orderedIDs.push_back(id.get<std::string>());
    }
    std::optional<std::string> mainID;
    if (const JSON* main = JSONReading::member(json, mainIDKey); main && !main->is_null()) {
        if (!main->is_string()) return std::nullopt;
        mainID = main->get<std::string>();
    }
    return make(*initialized, std::move(orderedIDs), std::move(mainID));
}

} // namespace torvel
