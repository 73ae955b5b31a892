/*
 * Strict readers for single values, each returning none where the value does not fit. The JSON
 * forms check for null and type first, so a failed member lookup can be passed straight in.
 */
#include "TorvelCore/Claude/ClaudeChildLinkValues.h"

#include "TorvelCore/Text/Text.h"

#include <cmath>

namespace torvel::ClaudeChildLink {

std::optional<std::string> token(std::optional<std::string_view> text) {
    if (!text || text->empty()) return std::nullopt;
    // Any trimming would shorten the text, so equal sizes mean there was nothing to trim.
    if (Text::trimmed(*text).size() != text->size()) return std::nullopt;
    for (char32_t c : Text::scalars(*text)) {
        if (Text::isControl(c)) return std::nullopt;
    }
    return std::string(*text);
}

std::optional<std::string> token(const JSON* value) {
    if (!value || !value->is_string()) return std::nullopt;
    return token(std::optional<std::string_view>(value->get_ref<const std::string&>()));
}

std::optional<std::int32_t> processID(const JSON* value, std::int32_t floor) {
    if (!value || !value->is_number()) return std::nullopt;
    const double number = value->get<double>();
    // The negated comparison also refuses NaN. The range must be settled before the cast, which is
    // undefined for a double outside 32 bits; 12.5 rounds to 13 and is refused.
    if (!(number > floor) || number > 2147483647.0 || std::round(number) != number) return std::nullopt;
    return static_cast<std::int32_t>(number);
}

std::optional<TimePoint> millisecondsSince1970(const JSON* value) {
    if (!value || !value->is_number()) return std::nullopt;
    const double milliseconds = value->get<double>();
    if (!std::isfinite(milliseconds) || !(milliseconds > 0)) return std::nullopt;
    // Dividing as a double keeps the fraction: 1500 becomes 1.5 seconds.
    const double seconds = milliseconds / 1000;
    // No process starts past the year 2262; such a start is as late as time goes.
    if (!(seconds < 9.2e9)) return TimePoint::max();
    return timePointFromSecondsSince1970(seconds);
}

} // namespace torvel::ClaudeChildLink
