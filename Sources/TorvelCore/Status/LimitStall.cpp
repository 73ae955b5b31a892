/*
 * Builds, writes and reads usage-limit stalls. New stalls come through `make`, stored ones through
 * `fromJSON`, and both trim and check the text before they call the private constructor, which
 * checks nothing itself.
 */
#include "TorvelCore/Status/LimitStall.h"

#include "TorvelCore/Status/StatusRecordText.h"
#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/StoredRecordReader.h"

#include <utility>

namespace torvel {

namespace {
constexpr std::string_view sentenceKey = "sentence";
constexpr std::string_view windowKey = "window";
constexpr std::string_view occurredAtKey = "occurredAt";
constexpr std::string_view sourceKey = "source";

using StatusRecordText::trimmedNonEmpty;
} // namespace

LimitStall::LimitStall(std::string sentence, std::optional<std::string> window, TimePoint occurredAt, Source source)
    : sentence_(std::move(sentence)), window_(std::move(window)), occurredAt_(occurredAt), source_(source) {}

std::optional<LimitStall> LimitStall::make(std::optional<std::string_view> errorToken,
                                           std::optional<std::string_view> sentence,
                                           std::optional<std::string_view> window, TimePoint occurredAt,
                                           Source source) {
    // A missing token is tested first, so the dereference is reached only when there is one. The
    // comparison uses the normalized form, so the raw token need not be spelled exactly "rate
    // limit".
    if (!errorToken || StatusRecordText::normalizedErrorToken(*errorToken) != "rate limit") return std::nullopt;
    auto trimmedSentence = trimmedNonEmpty(sentence);
    if (!trimmedSentence) return std::nullopt;
    // A blank window becomes no window and doesn't reject the stall, unlike a blank sentence.
    return LimitStall(std::move(*trimmedSentence), trimmedNonEmpty(window), occurredAt, source);
}

JSON LimitStall::toJSON() const {
    JSON json = JSON::object();
    json[sentenceKey] = sentence_;
    if (window_) json[windowKey] = *window_;
    json[occurredAtKey] = ISO8601::format(occurredAt_);
    json[sourceKey] = rawValue(source_);
    return json;
}

// Can't go through `make`, because the error token isn't stored. The sentence and window rules are
// therefore repeated here and must be kept in step with `make`.
std::optional<LimitStall> LimitStall::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    const std::string sentence = reader.requiredString(sentenceKey);
    const auto window = reader.optionalString(windowKey);
    const TimePoint occurredAt = reader.requiredDate(occurredAtKey);
    const Source source = reader.requiredRaw<Source>(sourceKey, Source::transcript);
    if (!reader.ok()) return std::nullopt;
    // Runs after the reader check, so it judges stored text. A sentence of only spaces passes as a
    // string but is rejected here.
    auto trimmedSentence = trimmedNonEmpty(sentence);
    if (!trimmedSentence) return std::nullopt;
    return LimitStall(std::move(*trimmedSentence), trimmedNonEmpty(window), occurredAt, source);
}

} // namespace torvel
