/*
 * Converts one ledger entry to and from JSON, leaving the nested key and stamps to their own
 * converters. On reading, a failure in a nested part is passed to the same reader that tracks the
 * plain fields, so one check at the end decides for the whole entry.
 */
#include "TorvelCore/Status/Progress/ProgressEntry.h"

#include "TorvelCore/Support/StoredRecordReader.h"

namespace torvel {

namespace {

constexpr std::string_view keyKey = "key";
constexpr std::string_view workKey = "work";
constexpr std::string_view outcomeKey = "outcome";
constexpr std::string_view lastByDomainKey = "lastByDomain";
constexpr std::string_view reaperProvisionalKey = "reaperProvisional";
constexpr std::string_view typeLabelKey = "typeLabel";
constexpr std::string_view terminalByDomainKey = "terminalByDomain";

// Decodes one value of the terminal map. The type is tested before the text is taken, so a number
// or null gives nothing, as does text that names no outcome.
std::optional<ProgressOutcome> outcomeValue(const JSON& value) {
    if (!value.is_string()) return std::nullopt;
    return fromRaw<ProgressOutcome>(value.get<std::string>());
}

} // namespace

JSON ProgressEntry::toJSON() const {
    JSON json = JSON::object();
    json[keyKey] = key.toJSON();
    json[workKey] = work;
    json[outcomeKey] = rawValue(outcome);
    // Starts as an object so that an entry with no stamps writes {} and not null, which keeps the
    // required key readable as a map.
    JSON stamps = JSON::object();
    for (const auto& [domain, stamp] : lastByDomain) stamps[domain] = stamp.toJSON();
    json[lastByDomainKey] = std::move(stamps);
    json[reaperProvisionalKey] = reaperProvisional;
    if (typeLabel) json[typeLabelKey] = *typeLabel;
    // Absent and empty are kept apart: no map writes no key, while an empty map writes {}.
    if (terminalByDomain) {
        JSON terminals = JSON::object();
        for (const auto& [domain, terminal] : *terminalByDomain) terminals[domain] = rawValue(terminal);
        json[terminalByDomainKey] = std::move(terminals);
    }
    return json;
}

std::optional<ProgressEntry> ProgressEntry::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    ProgressEntry entry;
    if (const JSON* key = reader.requiredMember(keyKey)) {
        if (auto decoded = ProgressChildKey::fromJSON(*key)) {
            entry.key = std::move(*decoded);
        } else {
            // The reader saw the member but can't know that its contents failed to decode, so the
            // failure has to be reported to it by hand. Without this the entry would come back
            // with an empty key.
            reader.fail();
        }
    }
    entry.work = reader.requiredString(workKey);
    entry.outcome = reader.requiredRaw<ProgressOutcome>(outcomeKey, ProgressOutcome::running);
    entry.lastByDomain = reader.requiredMap<ProgressStamp>(lastByDomainKey, ProgressStamp::fromJSON);
    entry.reaperProvisional = reader.requiredBoolean(reaperProvisionalKey);
    entry.typeLabel = reader.optionalString(typeLabelKey);
    entry.terminalByDomain = reader.optionalMap<ProgressOutcome>(terminalByDomainKey, outcomeValue);
    if (!reader.ok()) return std::nullopt;
    return entry;
}

} // namespace torvel
