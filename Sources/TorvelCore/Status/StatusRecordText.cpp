/*
 * Brings status texts into a common form for comparing or keeping.
 */
#include "TorvelCore/Status/StatusRecordText.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel::StatusRecordText {

std::string normalizedErrorToken(std::string_view token) {
    // Trimming comes before the underscores turn into spaces, so an outer "_" survives as a space:
    // "_busy" gives " busy".
    std::string text = Text::trimmed(token);
    std::replace(text.begin(), text.end(), '_', ' ');
    return Text::lowercased(text);
}

std::optional<std::string> trimmedNonEmpty(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    std::string result = Text::trimmed(*text);
    if (result.empty()) return std::nullopt;
    return result;
}

} // namespace torvel::StatusRecordText
