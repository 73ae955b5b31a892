/*
 * Keeps a ledger of child agents, their outcomes and a running count of each outcome, fed by facts
 * from several streams. apply() admits new children or passes facts to updateEntry(), which orders
 * them by stamp within each domain and combines the streams' verdicts. beginBatch() moves the
 * ledger to a new batch and drops settled children. entries_, indexByKey and counts_ must change
 * together: the index holds positions in the vector, so removing entries means rebuilding all
 * three.
 */
#include "TorvelCore/Status/Progress/SubagentProgress.h"

#include "TorvelCore/Support/StoredRecordReader.h"

#include <algorithm>
#include <utility>

namespace torvel {

namespace {

constexpr std::string_view scopeKey = "scope";
constexpr std::string_view batchKey = "batch";
constexpr std::string_view entriesKey = "entries";
constexpr std::string_view batchFrontierKey = "batchFrontier";

// The stream in which the status engine's reaper stamps its removals.
constexpr std::string_view reaperDomain = "reaper";

bool hasTerminalOutcome(const ProgressEntry& entry) {
    return entry.terminalByDomain && !entry.terminalByDomain->empty();
}

// An entry that knows nothing but the reaper's guess, or nothing at all, follows whatever
// work the next accepted fact brings.
bool isOpen(const ProgressEntry& entry) {
    // Without this, an entry with no stamps would refuse facts about work other than its own.
    if (entry.lastByDomain.empty()) return true;
    if (!entry.reaperProvisional) return false;
    // A single stamp from another domain closes the entry, even while its outcome is still the
    // reaper's.
    return std::all_of(entry.lastByDomain.begin(), entry.lastByDomain.end(),
                       [](const auto& pair) { return pair.first == reaperDomain; });
}

} // namespace

SubagentProgress::SubagentProgress(ProgressScope scope, std::string batch) : scope_(scope), batch_(std::move(batch)) {}

std::optional<ProgressEntry> SubagentProgress::entry(const ProgressChildKey& key) const {
    const auto found = indexByKey.find(key);
    if (found == indexByKey.end()) return std::nullopt;
    return entries_[found->second];
}

// Callers pair a -1 for the old outcome with a +1 for the new one, so the total stays equal to the
// number of entries.
void SubagentProgress::count(ProgressOutcome outcome, std::int64_t delta) {
    switch (outcome) {
    case ProgressOutcome::running: counts_.running += delta; break;
    case ProgressOutcome::completed: counts_.completed += delta; break;
    case ProgressOutcome::stopped: counts_.stopped += delta; break;
    case ProgressOutcome::unknown: counts_.unknown += delta; break;
    }
}

// Decides whether a new child's start belongs to the current batch. Once a frontier exists, a
// stamp from a domain it lacks is refused, because sequences from different domains cannot be
// compared.
bool SubagentProgress::isAfterBatchFrontier(const ProgressStamp& stamp) const {
    if (batchFrontier_.empty()) return true;
    const auto frontier = batchFrontier_.find(stamp.domain);
    if (frontier == batchFrontier_.end()) return false;
    return frontier->second.sequence < stamp.sequence;
}

void SubagentProgress::apply(const ProgressFact& fact) {
    // Facts without identity, work or a usable stamp are ignored before they can touch the ledger.
    if (fact.key.child.empty() || fact.key.birth.empty() || fact.work.empty() || fact.stamp.domain.empty() ||
        fact.stamp.id.empty()) {
        return;
    }
    // A known child is updated whatever batch the fact names, so work carried over from an earlier
    // batch can still finish.
    if (const auto found = indexByKey.find(fact.key); found != indexByKey.end()) {
        updateEntry(found->second, fact);
        return;
    }
    const bool starts = fact.kind == ProgressFactKind::started || fact.kind == ProgressFactKind::resumed;
    // Only a start admits a child; a completion for an unknown child is dropped.
    if (fact.batch != batch_ || !starts || !isAfterBatchFrontier(fact.stamp)) return;
    ProgressEntry admitted;
    admitted.key = fact.key;
    admitted.work = fact.work;
    admitted.outcome = ProgressOutcome::running;
    admitted.lastByDomain.emplace(fact.stamp.domain, fact.stamp);
    admitted.typeLabel = fact.typeLabel;
    // The index takes the size before the push, which is the position the new entry will have.
    indexByKey.emplace(fact.key, entries_.size());
    entries_.push_back(std::move(admitted));
    count(ProgressOutcome::running, 1);
}

void SubagentProgress::updateEntry(std::size_t position, const ProgressFact& fact) {
    // Changes are made on a copy, so each early return below leaves the ledger and its counts
    // untouched.
    ProgressEntry updated = entries_[position];
    const std::string& domain = fact.stamp.domain;
    const auto last = updated.lastByDomain.find(domain);
    const bool hasLast = last != updated.lastByDomain.end();
    if (hasLast) {
        // Repeated and late facts stop here: after sequence 8, a fact with 8 or 7 changes nothing.
        if (fact.stamp.sequence <= last->second.sequence) return;
        // Once a domain has given a time, its later stamps must carry one too, and it may be equal
        // but not earlier.
        if (last->second.occurredAt && (!fact.stamp.occurredAt || *fact.stamp.occurredAt < *last->second.occurredAt)) {
            return;
        }
    }

    const bool starts = fact.kind == ProgressFactKind::started || fact.kind == ProgressFactKind::resumed;
    if (isOpen(updated)) {
        updated.work = fact.work;
    } else if (starts) {
        // The first start a stream reports for a known child only confirms the work it runs;
        // a later start in a stream that already follows the child may bring new work.
        if (!hasLast && !(fact.work == updated.work && updated.outcome == ProgressOutcome::running)) return;
    } else if (fact.work != updated.work) {
        // An ending or doubt about other work must not settle the work this entry follows.
        return;
    }

    // The stamp advances even if the outcome stays the same below, so an older fact from this
    // domain cannot be accepted afterwards.
    updated.lastByDomain[domain] = fact.stamp;
    if (!updated.typeLabel) updated.typeLabel = fact.typeLabel;

    switch (fact.kind) {
    case ProgressFactKind::started:
    case ProgressFactKind::resumed:
        updated.work = fact.work;
        updated.outcome = ProgressOutcome::running;
        updated.reaperProvisional = false;
        // A start opens a new run, so the verdicts of every domain on the previous run are
        // dropped.
        updated.terminalByDomain.reset();
        break;
    case ProgressFactKind::completed:
    case ProgressFactKind::stopped: {
        const ProgressOutcome terminal =
            fact.kind == ProgressFactKind::completed ? ProgressOutcome::completed : ProgressOutcome::stopped;
        auto terminals = updated.terminalByDomain.value_or(std::map<std::string, ProgressOutcome>{});
        terminals[domain] = terminal;
        const bool agree = std::all_of(terminals.begin(), terminals.end(),
                                       [terminal](const auto& pair) { return pair.second == terminal; });
        // Streams must agree. If one domain says completed and another then says stopped, the
        // outcome is unknown until a domain changes its verdict or a new start arrives.
        updated.outcome = agree ? terminal : ProgressOutcome::unknown;
        updated.terminalByDomain = std::move(terminals);
        updated.reaperProvisional = false;
        break;
    }
    case ProgressFactKind::unconfirmed:
        // Doubt does not override a verdict that some stream has given.
        if (!hasTerminalOutcome(updated)) {
            updated.outcome = ProgressOutcome::unknown;
            updated.reaperProvisional = false;
        }
        break;
    case ProgressFactKind::reaped:
        if (!hasTerminalOutcome(updated)) {
            updated.outcome = ProgressOutcome::stopped;
            // The flag marks this stop as a guess: a later completed or stopped fact replaces it
            // and clears the flag.
            updated.reaperProvisional = true;
        }
        break;
    }

    const ProgressOutcome before = entries_[position].outcome;
    if (before != updated.outcome) {
        count(before, -1);
        count(updated.outcome, 1);
    }
    entries_[position] = std::move(updated);
}

// Starts a new batch if the stamp is provably later than the current one. An existing frontier
// must contain the stamp's domain at a lower sequence; with no frontier, only the entries' own
// stamps are checked.
void SubagentProgress::beginBatch(const std::string& batch, const ProgressStamp& stamp) {
    if (batch.empty() || batch == batch_ || stamp.domain.empty() || stamp.id.empty()) return;
    if (!batchFrontier_.empty()) {
        const auto frontier = batchFrontier_.find(stamp.domain);
        if (frontier == batchFrontier_.end() || !(frontier->second.sequence < stamp.sequence)) return;
    }
    std::uint64_t latest = 0;
    for (const ProgressEntry& held : entries_) {
        if (const auto found = held.lastByDomain.find(stamp.domain); found != held.lastByDomain.end()) {
            latest = std::max(latest, found->second.sequence);
        }
    }
    // A batch cannot open before facts already recorded from the same domain. With entries at 12
    // and 15, a stamp of 15 is refused and 16 is accepted.
    if (stamp.sequence <= latest) return;

    scope_ = ProgressScope::assignment;
    batch_ = batch;
    batchFrontier_ = {{stamp.domain, stamp}};
    std::vector<ProgressEntry> kept;
    for (const ProgressEntry& held : entries_) {
        // Running and unknown children carry over because their work may still be going on;
        // completed and stopped ones leave with the old batch.
        if (held.outcome == ProgressOutcome::running || held.outcome == ProgressOutcome::unknown) kept.push_back(held);
    }
    replaceEntries(kept);
}

void SubagentProgress::reconcileBatchStream(const ProgressStamp& stamp) {
    // Acts only when a frontier exists and lacks this domain. The batch and entries stay, but the
    // frontier is replaced, so new starts are then compared with this stream.
    if (batchFrontier_.empty() || batchFrontier_.count(stamp.domain) != 0) return;
    scope_ = ProgressScope::conversation;
    batchFrontier_ = {{stamp.domain, stamp}};
}

// The kept entries must not refer to entries_ itself, which is cleared before they are read.
void SubagentProgress::replaceEntries(const std::vector<ProgressEntry>& kept) {
    entries_.clear();
    indexByKey.clear();
    counts_ = ProgressCounts{};
    seedRetained(kept);
}

void SubagentProgress::seedRetained(const std::vector<ProgressEntry>& seeds) {
    for (const ProgressEntry& seed : seeds) {
        // The first entry for a key wins; a duplicate would otherwise be counted twice and be
        // unreachable through the index.
        if (indexByKey.count(seed.key) != 0) continue;
        indexByKey.emplace(seed.key, entries_.size());
        entries_.push_back(seed);
        count(seed.outcome, 1);
    }
}

void SubagentProgress::noteUnconfirmed(const ProgressChildKey& key) {
    const auto found = indexByKey.find(key);
    if (found == indexByKey.end()) return;
    ProgressEntry& held = entries_[found->second];
    // This note carries no stamp, so it yields to any verdict and to the reaper's guess, and
    // leaves lastByDomain as it is.
    if (hasTerminalOutcome(held) || held.reaperProvisional || held.outcome == ProgressOutcome::unknown) return;
    count(held.outcome, -1);
    held.outcome = ProgressOutcome::unknown;
    count(held.outcome, 1);
}

void SubagentProgress::unconfirmRunning() {
    // Keys are gathered first, so the scan is finished before any outcome changes.
    std::vector<ProgressChildKey> running;
    for (const ProgressEntry& held : entries_) {
        if (held.outcome == ProgressOutcome::running) running.push_back(held.key);
    }
    for (const ProgressChildKey& key : running) noteUnconfirmed(key);
}

SubagentProgress SubagentProgress::excludingChildren(const std::set<std::string>& children) const {
    const auto excluded = [&children](const ProgressEntry& held) { return children.count(held.key.child) != 0; };
    if (std::none_of(entries_.begin(), entries_.end(), excluded)) return *this;
    // Built anew instead of erasing in place, since removal would shift the positions held in the
    // index. The scope, batch and frontier carry over unchanged.
    SubagentProgress result(scope_, batch_);
    result.batchFrontier_ = batchFrontier_;
    std::vector<ProgressEntry> kept;
    for (const ProgressEntry& held : entries_) {
        if (!excluded(held)) kept.push_back(held);
    }
    result.seedRetained(kept);
    return result;
}

JSON SubagentProgress::toJSON() const {
    JSON json = JSON::object();
    json[scopeKey] = rawValue(scope_);
    json[batchKey] = batch_;
    JSON entryList = JSON::array();
    // Array order is the ledger order and is kept on reading. Counts and index are not written,
    // because seedRetained() rebuilds them.
    for (const ProgressEntry& held : entries_) entryList.push_back(held.toJSON());
    json[entriesKey] = std::move(entryList);
    JSON frontier = JSON::object();
    for (const auto& [domain, stamp] : batchFrontier_) frontier[domain] = stamp.toJSON();
    json[batchFrontierKey] = std::move(frontier);
    return json;
}

std::optional<SubagentProgress> SubagentProgress::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    const ProgressScope scope = reader.requiredRaw<ProgressScope>(scopeKey, ProgressScope::conversation);
    SubagentProgress progress(scope, reader.requiredString(batchKey));
    std::vector<ProgressEntry> entries;
    if (const JSON* list = reader.requiredMember(entriesKey)) {
        if (!list->is_array()) {
            reader.fail();
        } else {
            for (const JSON& element : *list) {
                auto decoded = ProgressEntry::fromJSON(element);
                if (!decoded) {
                    // One bad entry fails the whole ledger, so a partial list is not taken for a
                    // complete one.
                    reader.fail();
                    break;
                }
                entries.push_back(std::move(*decoded));
            }
        }
    }
    // A missing frontier reads as empty, which puts no limit on new starts.
    progress.batchFrontier_ = reader.optionalMap<ProgressStamp>(batchFrontierKey, ProgressStamp::fromJSON)
                                  .value_or(std::map<std::string, ProgressStamp>{});
    if (!reader.ok()) return std::nullopt;
    // Seeding waits until every field has been read successfully, and skips stored entries that
    // repeat a key.
    progress.seedRetained(entries);
    return progress;
}

} // namespace torvel
