/*
 * Keeps the names of cards as one JSON value in the user defaults and works out which card shows
 * which name. Lookups go through `read`, which leaves out records it cannot parse. Changes load
 * the whole map, alter it and pass it to `write`, which replaces the stored value. `holders` and
 * `migrated` do not touch the defaults: they compute a result from the records handed to them.
 */
#include "TorvelCore/Session/SessionNameStore.h"

#include <algorithm>
#include <chrono>
#include <set>

namespace torvel::SessionNameStore {

namespace {

struct ReadStore {
    Records records;
    bool droppedSomething = false;   // a record, or the whole value, did not read
};

ReadStore read(const UserDefaults& defaults) {
    ReadStore store;
    const std::optional<Bytes> data = defaults.dataForKey(defaultsKey);
    if (!data) {
        // No bytes means either no value or a value of another type. Only the second counts as
        // dropped, so that `write` backs it up before replacing it.
        store.droppedSomething = defaults.objectForKey(defaultsKey).has_value();
        return store;
    }
    const std::optional<JSON> json = JSONReading::parse(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    if (!json || !json->is_object()) {
        store.droppedSomething = true;
        return store;
    }
    for (const auto& [key, value] : json->items()) {
        // One unreadable record costs that name only.
        if (std::optional<SessionNameRecord> record = SessionNameRecord::fromJSON(value)) {
            store.records.emplace(key, std::move(*record));
        } else {
            store.droppedSomething = true;
        }
    }
    return store;
}

} // namespace

Records all(const UserDefaults& defaults) { return read(defaults).records; }

std::optional<SessionNameRecord> record(const std::string& forKey, const UserDefaults& defaults) {
    Records records = all(defaults);
    const auto found = records.find(forKey);
    if (found == records.end()) return std::nullopt;
    // `records` is a local copy, so moving the entry out does not change what is stored.
    return std::move(found->second);
}

void write(const Records& records, UserDefaults& defaults) {
    // A value this version cannot read whole is kept aside once before it is replaced, so a
    // newer version's names are not lost to an older one.
    if (read(defaults).droppedSomething && !defaults.objectForKey(backupKey)) {
        // The value is copied in the type it was stored with, so even one that is not bytes is
        // kept as it was. An existing backup is never replaced here.
        if (const std::optional<UserDefaults::Value> original = defaults.objectForKey(defaultsKey)) {
            defaults.set(*original, backupKey);
        }
    }
    JSON json = JSON::object();
    for (const auto& [key, record] : records) json[key] = record.toJSON();
    const std::string text = json.dump();
    defaults.set(Bytes(text.begin(), text.end()), defaultsKey);
}

void clear(const std::string& key, UserDefaults& defaults) {
    Records records = all(defaults);
    if (records.erase(key) > 0) write(records, defaults);
}

Records prune(TimePoint now, UserDefaults& defaults) {
    Records records = all(defaults);
    const std::size_t read = records.size();
    std::erase_if(records, [&](const auto& entry) {
        // The comparison is strict: a record exactly 2,592,000 seconds old stays, and one a second
        // older goes.
        return std::chrono::duration<double>(now - entry.second.updatedAt).count() > pruneAgeSeconds;
    });
    if (records.size() != read) write(records, defaults);
    return records;
}

void reconcile(UserDefaults& defaults, std::optional<TimePoint> notNewerThan, const ObservedLabel& observedLabel) {
    // Each store reads the map afresh, so what earlier records changed in this pass survives.
    const auto store = [&](const std::string& key, const SessionNameRecord& record) {
        Records current = all(defaults);
        current.insert_or_assign(key, record);
        write(current, defaults);
    };
    // The loop walks its own copy of the map, so `store` and `clear` can rewrite the defaults
    // without disturbing it.
    for (const auto& [key, record] : all(defaults)) {
        if (!record.tabID) continue;
        const std::optional<std::string> label = observedLabel(*record.tabID);
        if (!label) continue;
        // A record updated exactly at the limit is still compared with its label; only a later one
        // is skipped.
        if (notNewerThan && record.updatedAt > *notNewerThan) continue;
        if (record.lastLabel == label) continue;
        // Take the name "Build" with last label "zsh". Seeing "zsh" changes nothing, seeing
        // "Build" makes that the last label, and seeing "logs" clears the record. Without a last
        // label, whatever is seen is adopted.
        if (!record.lastLabel || record.name == *label) {
            SessionNameRecord adopted = record;
            // `updatedAt` stays as it was, so adopting a label does not extend the life of the
            // name.
            adopted.lastLabel = label;
            store(key, adopted);
            continue;
        }
        clear(key, defaults);
    }
}

namespace {

// Returns what follows "pane:", so "pane:7" gives "7", to be compared with a claimant's `paneID`.
// Other keys give nothing, which turns off the pane rung in `beats` and adds the tab test in
// `passesSeatRule`.
std::optional<std::string> paneOf(const std::string& key) {
    constexpr std::string_view prefix = "pane:";
    if (!key.starts_with(prefix)) return std::nullopt;
    return key.substr(prefix.size());
}

// Whether `candidate` beats `best` on the first rung where they differ.
bool beats(const SessionNameClaimant& candidate, const SessionNameClaimant& best, const std::optional<std::string>& pane,
           const SessionNameRecord& record) {
    // The rungs are: in the record's pane, not quiet, in the record's tab, later start, smaller
    // session id. A rung that both or neither meet settles nothing. The session id comes last so
    // that cards with equal start times still get a fixed order.
    if (pane) {
        const bool candidateInPane = candidate.paneID == pane;
        const bool bestInPane = best.paneID == pane;
        if (candidateInPane != bestInPane) return candidateInPane;
    }
    if (candidate.isQuiet != best.isQuiet) return !candidate.isQuiet;
    if (record.tabID) {
        const bool candidateInTab = candidate.tabID == record.tabID;
        const bool bestInTab = best.tabID == record.tabID;
        if (candidateInTab != bestInTab) return candidateInTab;
    }
    if (candidate.startTime != best.startTime) return candidate.startTime > best.startTime;
    return candidate.sessionID < best.sessionID;
}

const SessionNameClaimant* best(const std::vector<const SessionNameClaimant*>& list, const std::optional<std::string>& pane,
                                const SessionNameRecord& record) {
    if (list.empty()) return nullptr;
    const SessionNameClaimant* chosen = list.front();
    for (std::size_t index = 1; index < list.size(); ++index) {
        if (beats(*list[index], *chosen, pane, record)) chosen = list[index];
    }
    return chosen;
}

bool passesSeatRule(const SessionNameClaimant& claimant, const SessionNameRecord& record, bool hasPane) {
    if (claimant.keyIsTheCard) return true;
    // A record that names its session passes only to a card started after the name was written, so
    // a card already running then cannot inherit it. A record without a session id skips this
    // test.
    const bool startedAfterName = !record.sessionID || claimant.startTime > record.updatedAt;
    if (hasPane) return startedAfterName;
    const bool sameTab = !record.tabID || record.tabID == claimant.tabID;
    return sameTab && startedAfterName;
}

} // namespace

// Works in two passes. The first gives active owners their own records wherever they sit; the
// second offers each remaining record to the cards in its seat. Running them the other way round
// could give a card a seat's name before its own was considered.
std::map<std::string, std::string> holders(const Records& of, const std::vector<SessionNameClaimant>& among) {
    std::map<std::string, const SessionNameClaimant*> bySession;
    // The pointers refer into `among`, which must stay unchanged while they are used. If a session
    // id occurs twice, the later claimant is the one found.
    for (const SessionNameClaimant& claimant : among) bySession.insert_or_assign(claimant.sessionID, &claimant);
    const auto claimantOf = [&](const std::optional<std::string>& sessionID) -> const SessionNameClaimant* {
        if (!sessionID) return nullptr;
        const auto found = bySession.find(*sessionID);
        return found == bySession.end() ? nullptr : found->second;
    };

    // Collects the ids that own a record, active or not. These cards are kept out of the seat
    // candidates, so none of them picks up a name that another card left behind.
    std::set<std::string> ownedIds;
    for (const auto& [key, record] : of) {
        if (claimantOf(record.sessionID)) ownedIds.insert(*record.sessionID);
    }

    std::map<std::string, std::string> holding;
    std::set<std::string> taken;
    const auto holdsNothing = [&](const std::string& sessionID) { return !holding.contains(sessionID); };

    for (const auto& [key, record] : of) {
        const SessionNameClaimant* owner = claimantOf(record.sessionID);
        // Records come in key order, so a card that owns several shows the one with the smallest
        // key. Its other records go to nobody, because the second pass skips those with an active
        // owner.
        if (owner && owner->isActive && holdsNothing(owner->sessionID)) {
            holding.emplace(owner->sessionID, key);
            taken.insert(key);
        }
    }

    for (const auto& [key, record] : of) {
        if (taken.contains(key)) continue;
        const SessionNameClaimant* owner = claimantOf(record.sessionID);
        if (owner && owner->isActive) continue;
        const std::optional<std::string> pane = paneOf(key);
        std::vector<const SessionNameClaimant*> candidates;
        for (const SessionNameClaimant& claimant : among) {
            if (claimant.key != key || !holdsNothing(claimant.sessionID) || ownedIds.contains(claimant.sessionID)) continue;
            if (passesSeatRule(claimant, record, pane.has_value())) candidates.push_back(&claimant);
        }
        std::vector<const SessionNameClaimant*> active;
        std::vector<const SessionNameClaimant*> loud;
        for (const SessionNameClaimant* candidate : candidates) {
            if (!candidate->isActive) continue;
            active.push_back(candidate);
            if (!candidate->isQuiet) loud.push_back(candidate);
        }
        // The choice falls through four steps: an active card that is not quiet, the inactive
        // owner itself, an active quiet card, then an inactive candidate. A headless run therefore
        // cannot take a name from its inactive owner, while a visible active card can.
        const SessionNameClaimant* holder = best(loud, pane, record);
        if (!holder && owner && holdsNothing(owner->sessionID)) holder = owner;
        if (!holder) holder = best(active, pane, record);
        if (!holder) holder = best(candidates, pane, record);
        if (holder) holding.emplace(holder->sessionID, key);
    }
    return holding;
}

Records migrated(const Records& records, const std::vector<AppCardMove>& moving, const std::set<std::string>& terminalSeats) {
    std::vector<AppCardMove> moves = moving;
    // Each move works on what the earlier ones left in `out`, so they run in card key order. Moves
    // with the same card key keep the order they were given in.
    std::ranges::stable_sort(moves, {}, &AppCardMove::cardKey);
    Records out = records;
    for (const AppCardMove& move : moves) {
        // The keys are gathered first because extracting a record inside the loop would invalidate
        // the iterator it stands on.
        std::vector<std::string> picked;
        for (const auto& [key, record] : out) {
            if (key == move.cardKey || !record.sessionID || !move.ownerIDs.contains(*record.sessionID)) continue;
            if (key == move.seatKey || key.starts_with("session:")) picked.push_back(key);
        }
        for (const std::string& key : picked) {
            // The record leaves its old key whether or not it wins. If the card key holds one
            // updated at 100, a record from 100 is discarded and one from 101 replaces it.
            auto taken = out.extract(key);
            const auto present = out.find(move.cardKey);
            if (present != out.end() && present->second.updatedAt >= taken.mapped().updatedAt) continue;
            out.insert_or_assign(move.cardKey, std::move(taken.mapped()));
        }
        if (move.seatKey.starts_with("pane:") || terminalSeats.contains(move.seatKey)) continue;
        const auto stale = out.find(move.seatKey);
        if (stale == out.end()) continue;
        const SessionNameRecord& left = stale->second;
        // A name written at the very start time is dropped as well. One written earlier stays,
        // since it was there before the card.
        if (!left.sessionID && !left.tabID && left.updatedAt >= move.startTime) out.erase(stale);
    }
    return out;
}

} // namespace torvel::SessionNameStore
