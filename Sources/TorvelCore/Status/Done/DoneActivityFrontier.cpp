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

std::optional<std::string> textValue(const JSON& value) {
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

} // namespace

DoneActivityFrontier::DoneActivityFrontier(std::uint64_t decision, std::map<std::string, std::uint64_t> seen)
    : decision(decision), seen(std::move(seen)) {}

bool DoneActivityFrontier::permitsAutomaticEnd() const {
    if (!requiresAttributedCompletion.value_or(false)) return true;
    if (!verifiedCompletion) return false;
    for (const auto& [domain, boundary] : *verifiedCompletion) {
        const auto latest = lastNewWork.find(domain);
        if (latest != lastNewWork.end() && latest->second == boundary) return true;
    }
    return false;
}

void DoneActivityFrontier::beginHumanEpisode() {
    lastNewWork.clear();
    verifiedCompletion.reset();
    requiresAttributedCompletion = false;
    causalHeads.reset();
}

JSON DoneActivityFrontier::toJSON() const {
    JSON json = JSON::object();
    json[decisionKey] = decision;
    if (decisionAt) json[decisionAtKey] = ISO8601::format(*decisionAt);
    if (clockDomain) json[clockDomainKey] = *clockDomain;
    if (sourceCursors) json[sourceCursorsKey] = recordMap(*sourceCursors);
    if (requiresAttributedCompletion) json[requiresAttributedCompletionKey] = *requiresAttributedCompletion;
    if (verifiedCompletion) json[verifiedCompletionKey] = recordMap(*verifiedCompletion);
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
    frontier.seen = reader.requiredMap<std::uint64_t>(seenKey, StoredRecordReader::unsignedValue);
    frontier.lastNewWork = reader.requiredMap<DoneWorkBoundary>(lastNewWorkKey, DoneWorkBoundary::fromJSON);
    frontier.causalHeads = reader.optionalMap<std::string>(causalHeadsKey, textValue);
    if (!reader.ok()) return std::nullopt;
    return frontier;
}

} // namespace torvel
