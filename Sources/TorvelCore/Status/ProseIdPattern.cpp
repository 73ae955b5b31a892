#include "TorvelCore/Status/ProseIdPattern.h"

#include "TorvelCore/Text/Text.h"

namespace torvel {

namespace {

char32_t asciiLower(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c; }

bool isIdCharacter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'_' ||
           c == U'-';
}

} // namespace

std::optional<std::string> ProseIdPattern::firstId(std::string_view text) const {
    const std::u32string scalars = Text::scalars(text);
    const std::u32string leadScalars = Text::scalars(lead);
    if (leadScalars.empty() || scalars.size() < leadScalars.size()) return std::nullopt;

    for (std::size_t start = 0; start + leadScalars.size() <= scalars.size(); ++start) {
        std::size_t matched = 0;
        while (matched < leadScalars.size() &&
               asciiLower(scalars[start + matched]) == asciiLower(leadScalars[matched])) {
            ++matched;
        }
        if (matched < leadScalars.size()) continue;

        std::size_t cursor = start + leadScalars.size();
        const std::size_t spaceStart = cursor;
        while (cursor < scalars.size() && Text::isWhitespaceOrNewline(scalars[cursor])) ++cursor;
        if (spaceRequired && cursor == spaceStart) continue;

        const std::size_t idStart = cursor;
        while (cursor < scalars.size() && isIdCharacter(scalars[cursor])) ++cursor;
        if (cursor == idStart) continue;
        if (closing && (cursor == scalars.size() || scalars[cursor] != *closing)) continue;
        return Text::utf8(std::u32string_view(scalars).substr(idStart, cursor - idStart));
    }
    return std::nullopt;
}

} // namespace torvel
