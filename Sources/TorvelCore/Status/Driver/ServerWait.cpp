#include "TorvelCore/Status/Driver/ServerWait.h"

#include "TorvelCore/Status/StatusRecordText.h"
#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/StoredRecordReader.h"

#include <utility>

namespace torvel {

namespace {
constexpr std::string_view sentenceKey = "sentence";
constexpr std::string_view occurredAtKey = "occurredAt";
constexpr std::string_view sourceKey = "source";

using StatusRecordText::trimmedNonEmpty;
} // namespace

ServerWait::ServerWait(std::optional<std::string> sentence, TimePoint occurredAt, Source source)
    : sentence_(std::move(sentence)), occurredAt_(occurredAt), source_(source) {}

std::optional<ServerWait> ServerWait::make(std::optional<std::string_view> errorToken,
                                           std::optional<std::string_view> sentence, TimePoint occurredAt,
                                           Source source) {
    if (!errorToken || StatusRecordText::normalizedErrorToken(*errorToken) != "server error") return std::nullopt;
    return ServerWait(trimmedNonEmpty(sentence), occurredAt, source);
}

JSON ServerWait::toJSON() const {
    JSON json = JSON::object();
    if (sentence_) json[sentenceKey] = *sentence_;
    json[occurredAtKey] = ISO8601::format(occurredAt_);
    json[sourceKey] = rawValue(source_);
    return json;
}

std::optional<ServerWait> ServerWait::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    const auto sentence = reader.optionalString(sentenceKey);
    const TimePoint occurredAt = reader.requiredDate(occurredAtKey);
    const Source source = reader.requiredRaw<Source>(sourceKey, Source::transcript);
    if (!reader.ok()) return std::nullopt;
    return ServerWait(trimmedNonEmpty(sentence), occurredAt, source);
}

} // namespace torvel
