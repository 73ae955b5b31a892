/*
 * Converts a transcript error record to JSON and back. Both directions use the same key constants,
 * so what is written can be found again on reading. Optional values are left out of the JSON when
 * unset, and reading collects every field before deciding whether the record is valid.
 */
#include "TorvelCore/Transcripts/TailErrorRecord.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/StoredRecordReader.h"

#include <utility>

namespace torvel {

namespace {
// These names are part of the stored form: changing one makes records written earlier lose that
// field or, for a required one, fail to load.
constexpr std::string_view reasonKey = "reason";
constexpr std::string_view isRateLimitKey = "isRateLimit";
constexpr std::string_view recoveryHintKey = "recoveryHint";
constexpr std::string_view sentenceKey = "sentence";
constexpr std::string_view windowKey = "window";
constexpr std::string_view occurredAtKey = "occurredAt";
} // namespace

TailErrorRecord::TailErrorRecord(std::string reason, bool isRateLimit, std::optional<std::string> recoveryHint,
                                 std::optional<TimePoint> occurredAt, std::optional<std::string> sentence,
                                 std::optional<std::string> window)
    : reason(std::move(reason)), isRateLimit(isRateLimit), recoveryHint(std::move(recoveryHint)),
      sentence(std::move(sentence)), window(std::move(window)), occurredAt(occurredAt) {}

JSON TailErrorRecord::toJSON() const {
    JSON json = JSON::object();
    json[reasonKey] = reason;
    json[isRateLimitKey] = isRateLimit;
    // An unset option writes no key at all, not a null.
    if (recoveryHint) json[recoveryHintKey] = *recoveryHint;
    if (sentence) json[sentenceKey] = *sentence;
    if (window) json[windowKey] = *window;
    if (occurredAt) json[occurredAtKey] = ISO8601::format(*occurredAt);
    return json;
}

std::optional<TailErrorRecord> TailErrorRecord::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    TailErrorRecord record;
    record.reason = reader.requiredString(reasonKey);
    record.isRateLimit = reader.requiredBoolean(isRateLimitKey);
    record.recoveryHint = reader.optionalString(recoveryHintKey);
    record.sentence = reader.optionalString(sentenceKey);
    record.window = reader.optionalString(windowKey);
    record.occurredAt = reader.optionalDate(occurredAtKey);
    // One check after all the reads covers them together, so a half-filled record is never
    // returned.
    if (!reader.ok()) return std::nullopt;
    return record;
}

} // namespace torvel
