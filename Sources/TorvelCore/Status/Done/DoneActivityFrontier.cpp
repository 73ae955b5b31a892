/*
 * Tracks, for each evidence domain, the latest new work since a done decision, and judges whether
 * a completion belongs to that work. `observe` records new work and withdraws an earlier
 * confirmation; `followCausalRecord` then extends the chain of causes from it, and
 * `confirmCompletion` marks it finished. `permitsAutomaticEnd` reads the result. These maps share
 * domain names as keys, so a domain that is retired must leave all of them together. The rest
 * compares frontiers and stores them as JSON.
 */
#include "TorvelCore/Status/Done/DoneActivityFrontier.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/StoredRecordReader.h"

#include <utility>

namespace torvel {

namespace {

constexpr std::string_view decisionKey = "decision";
constexpr std::string_view decisionAtKey = "decisionAt";
constexpr std::string_view clockDomainKey = "clockDomain";
constexpr std::string_view sourceCursorsKey = "sourceCursors";
constexpr std::string_view requiresAttributedCompletionKey = "requiresAttributedCompletion";
constexpr std::string_view verifiedCompletionKey = "verifiedCompletion";
constexpr std::string_view seenKey = "seen";
constexpr std::string_view lastNewWorkKey = "lastNewWork";
constexpr std::string_view causalHeadsKey = "causalHeads";

template <typename Record>
JSON recordMap(const std::map<std::string, Record>& records) {
    JSON json = JSON::object();
    for (const auto& [key, record] : records) json[key] = record.toJSON();
    return json;
}

// Entry converter for the map of causal heads: a value that is not text gives nothing instead of
// throwing.
std::optional<std::string> textValue(const JSON& value) {
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

// Only these kinds move the frontier in `observe`. Endings, receipts, refreshes, restores and new
// asks do not count as new work.
bool isNewWork(DoneActivityKind kind) {
    switch (kind) {
    case DoneActivityKind::toolStart:
    case DoneActivityKind::autonomousStart:
    case DoneActivityKind::childWork:
    case DoneActivityKind::backgroundWork:
    case DoneActivityKind::humanPrompt: return true;
    case DoneActivityKind::newAsk:
    case DoneActivityKind::childEnd:
    case DoneActivityKind::backgroundReceipt:
    case DoneActivityKind::refresh:
    case DoneActivityKind::restore: return false;
    }
    return false;
}

// A boundary with a time admits only a present time that is not earlier; without one, any time.
bool notEarlier(std::optional<TimePoint> candidate, std::optional<TimePoint> boundary) {
    if (!boundary) return true;
    return candidate && *candidate >= *boundary;
}

// A completion must name the same work and origin epoch and carry a strictly later revision: work
// noted at revision 7 is not completed at 7, but may be at 8. If the work has a time, the
// completion needs one that is not earlier.
bool completes(const DoneWorkBoundary& boundary, std::uint64_t revision, const std::string& work,
               const std::string& originEpoch, std::optional<TimePoint> occurredAt) {
    return notEarlier(occurredAt, boundary.occurredAt) && boundary.work == work &&
           boundary.originEpoch == originEpoch && boundary.revision < revision;
}

} // namespace

DoneActivityFrontier::DoneActivityFrontier(std::uint64_t decision, std::map<std::string, std::uint64_t> seen)
    : decision(decision), seen(std::move(seen)) {}

// Without the attribution requirement the end is free. With it, one confirmed boundary must still
// equal the latest new work of its domain, so a confirmation of older work does not count.
bool DoneActivityFrontier::permitsAutomaticEnd() const {
    if (!requiresAttributedCompletion.value_or(false)) return true;
    if (!verifiedCompletion) return false;
    for (const auto& [domain, boundary] : *verifiedCompletion) {
        const auto latest = lastNewWork.find(domain);
        if (latest != lastNewWork.end() && latest->second == boundary) return true;
    }
    return false;
}

// All checks come before the first write, so refused evidence leaves the frontier unchanged. The
// result is not simply whether something was recorded: a human prompt is recorded and still
// returns false.
bool DoneActivityFrontier::observe(const DoneActivityEvidence& evidence) {
    if (evidence.relation != DecisionRelation::afterDecision || evidence.domain.empty()) return false;
    const auto known = seen.find(evidence.domain);
    // A domain not seen before counts as revision 0, so its first evidence needs at least 1. A
    // repeated revision is refused.
    if (evidence.revision <= (known == seen.end() ? 0 : known->second)) return false;
    if (!evidence.work || evidence.work->empty()) return false;
    if (!evidence.originEpoch || evidence.originEpoch->empty()) return false;
    const auto latest = lastNewWork.find(evidence.domain);
    if (latest != lastNewWork.end() && !notEarlier(evidence.occurredAt, latest->second.occurredAt)) return false;
    // This return comes before `seen` is updated, so evidence that is not new work does not use up
    // its revision.
    if (!isNewWork(evidence.kind)) return false;

    seen[evidence.domain] = evidence.revision;
    lastNewWork[evidence.domain] =
        DoneWorkBoundary{*evidence.work, evidence.revision, *evidence.originEpoch, evidence.occurredAt};
    std::map<std::string, std::string> heads = causalHeads.value_or(std::map<std::string, std::string>{});
    // The chain starts afresh with each new work. Without a causal id the old head must go, or
    // later records could attach to the previous work.
    if (evidence.causalID) {
        heads[evidence.domain] = *evidence.causalID;
    } else {
        heads.erase(evidence.domain);
    }
    causalHeads = heads.empty() ? std::nullopt : std::optional(std::move(heads));
    // From here on an end needs a completion tied to this work, and a confirmation given to
    // earlier work, in whichever domain, no longer holds.
    requiresAttributedCompletion = true;
    verifiedCompletion.reset();
    return evidence.kind != DoneActivityKind::humanPrompt;
}

// Forgets the work and its completion but keeps `seen`, so evidence from before the new episode
// cannot be replayed. The requirement becomes an explicit false, which is stored and compared
// differently from an absent value.
void DoneActivityFrontier::beginHumanEpisode() {
    lastNewWork.clear();
    verifiedCompletion.reset();
    requiresAttributedCompletion = false;
    causalHeads.reset();
}

// Dropping `seen` as well lets the domain start again from low revisions. The attribution
// requirement stays as it was, so removing the last work does not by itself permit an end.
void DoneActivityFrontier::retireSourceDomain(const std::string& domain) {
    seen.erase(domain);
    lastNewWork.erase(domain);
    if (verifiedCompletion) verifiedCompletion->erase(domain);
    if (causalHeads) causalHeads->erase(domain);
}

// Moves the causal head along by one refresh record and returns the work it belongs to, or nothing
// if the record does not continue the chain. The work boundary itself does not move.
std::optional<std::string> DoneActivityFrontier::followCausalRecord(const DoneOriginRecord& record,
                                                                    const std::string& domain,
                                                                    const std::string& originEpoch) {
    if (record.kind != DoneActivityKind::refresh) return std::nullopt;
    const auto latest = lastNewWork.find(domain);
    if (latest == lastNewWork.end()) return std::nullopt;
    const DoneWorkBoundary& boundary = latest->second;
    if (boundary.originEpoch != originEpoch || boundary.revision >= record.revision) return std::nullopt;
    // Stricter than `notEarlier`: both times must be present here, even when the boundary has
    // none.
    if (!record.occurredAt || !boundary.occurredAt || *record.occurredAt < *boundary.occurredAt) return std::nullopt;
    // A record that names no work is accepted and takes the boundary's; one that names different
    // work is refused.
    if (record.work && *record.work != boundary.work) return std::nullopt;
    if (!record.causalID || record.causalID->empty()) return std::nullopt;
    if (!record.causalParentID || *record.causalParentID == *record.causalID) return std::nullopt;
    if (!causalHeads) return std::nullopt;
    const auto head = causalHeads->find(domain);
    // With the head at "a", a record with parent "a" and id "b" moves it to "b". The same record
    // again finds "b" instead of its parent and is refused, so links must arrive in order.
    if (head == causalHeads->end() || head->second != *record.causalParentID) return std::nullopt;
    head->second = *record.causalID;
    return boundary.work;
}

void DoneActivityFrontier::confirmCompletion(const std::string& domain, std::uint64_t revision, const std::string& work,
                                             const std::string& originEpoch, std::optional<TimePoint> occurredAt) {
    const auto latest = lastNewWork.find(domain);
    if (latest == lastNewWork.end()) return;
    if (!completes(latest->second, revision, work, originEpoch, occurredAt)) return;
    // Stores the boundary of the work, not the completion's own revision, because
    // `permitsAutomaticEnd` compares it with the latest work. Confirmations for other domains are
    // replaced.
    verifiedCompletion = std::map<std::string, DoneWorkBoundary>{{domain, latest->second}};
}

// Only answers the question; recording the completion is left to `confirmCompletion`.
bool DoneActivityFrontier::acceptsCompletion(const std::string& domain, std::uint64_t revision,
                                             const std::string& work, const std::string& originEpoch,
                                             std::optional<TimePoint> occurredAt) const {
    // With no work on record there is nothing to match, so a completion passes unless attribution
    // is required.
    if (lastNewWork.empty()) return !requiresAttributedCompletion.value_or(false);
    const auto latest = lastNewWork.find(domain);
    return latest != lastNewWork.end() && completes(latest->second, revision, work, originEpoch, occurredAt);
}

// Leaves out `consumedThrough` and `observedAt` of the cursors, which move as a source is read, so
// reading alone does not make two frontiers differ.
bool DoneActivityFrontier::sameForDerive(const std::optional<DoneActivityFrontier>& a,
                                         const std::optional<DoneActivityFrontier>& b) {
    if (!a || !b) return !a && !b;
    if (a->decision != b->decision || a->decisionAt != b->decisionAt || a->clockDomain != b->clockDomain ||
        a->requiresAttributedCompletion != b->requiresAttributedCompletion ||
        a->verifiedCompletion != b->verifiedCompletion || a->seen != b->seen || a->lastNewWork != b->lastNewWork ||
        a->causalHeads != b->causalHeads) {
        return false;
    }
    // An absent cursor map and an empty one count as different.
    if (!a->sourceCursors || !b->sourceCursors) return !a->sourceCursors && !b->sourceCursors;
    // With equal sizes, finding every source of one map in the other proves that the keys match,
    // so one pass is enough.
    if (a->sourceCursors->size() != b->sourceCursors->size()) return false;
    for (const auto& [source, cursor] : *a->sourceCursors) {
        const auto other = b->sourceCursors->find(source);
        if (other == b->sourceCursors->end()) return false;
        if (other->second.epoch != cursor.epoch || other->second.generation != cursor.generation) return false;
    }
    return true;
}

JSON DoneActivityFrontier::toJSON() const {
    JSON json = JSON::object();
    json[decisionKey] = decision;
    if (decisionAt) json[decisionAtKey] = ISO8601::format(*decisionAt);
    if (clockDomain) json[clockDomainKey] = *clockDomain;
    if (sourceCursors) json[sourceCursorsKey] = recordMap(*sourceCursors);
    if (requiresAttributedCompletion) json[requiresAttributedCompletionKey] = *requiresAttributedCompletion;
    if (verifiedCompletion) json[verifiedCompletionKey] = recordMap(*verifiedCompletion);
    // `seen` and `lastNewWork` are written even when empty, because `fromJSON` requires both.
    // Absent optionals leave their keys out.
    JSON seenJSON = JSON::object();
    for (const auto& [domain, revision] : seen) seenJSON[domain] = revision;
    json[seenKey] = std::move(seenJSON);
    json[lastNewWorkKey] = recordMap(lastNewWork);
    if (causalHeads) {
        JSON heads = JSON::object();
        for (const auto& [domain, head] : *causalHeads) heads[domain] = head;
        json[causalHeadsKey] = std::move(heads);
    }
    return json;
}

std::optional<DoneActivityFrontier> DoneActivityFrontier::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    DoneActivityFrontier frontier;
    frontier.decision = reader.requiredUnsigned(decisionKey);
    frontier.decisionAt = reader.optionalDate(decisionAtKey);
    frontier.clockDomain = reader.optionalString(clockDomainKey);
    frontier.sourceCursors = reader.optionalMap<DoneSourceCursor>(sourceCursorsKey, DoneSourceCursor::fromJSON);
    frontier.requiresAttributedCompletion = reader.optionalBoolean(requiresAttributedCompletionKey);
    frontier.verifiedCompletion =
        reader.optionalMap<DoneWorkBoundary>(verifiedCompletionKey, DoneWorkBoundary::fromJSON);
    // Each map gets a converter for its entries: the records bring their own, while numbers and
    // plain texts use small functions.
    frontier.seen = reader.requiredMap<std::uint64_t>(seenKey, StoredRecordReader::unsignedValue);
    frontier.lastNewWork = reader.requiredMap<DoneWorkBoundary>(lastNewWorkKey, DoneWorkBoundary::fromJSON);
    frontier.causalHeads = reader.optionalMap<std::string>(causalHeadsKey, textValue);
    // Nothing read above may be used before this check; a single failure discards the whole
    // frontier.
    if (!reader.ok()) return std::nullopt;
    return frontier;
}

} // namespace torvel
