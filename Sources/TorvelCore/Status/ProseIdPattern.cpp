/*
 * Finds an announced id in two stages: a byte search for the lead turns away texts that cannot
 * match, then the text is decoded and the whole pattern is tried from each position. A try that
 * fails at any part moves the start on by one character, and the first complete match wins.
 */
#include "TorvelCore/Status/ProseIdPattern.h"

#include "TorvelCore/Text/Text.h"

namespace torvel {

namespace {

char32_t asciiLower(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c; }

bool isIdCharacter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'_' ||
           c == U'-';
}

// Whether `lead` (ASCII) is in the bytes, letters compared without regard to case. An ASCII
// character is its own byte and never part of another character's, so text without it cannot
// match; most tool output is told apart this way without being decoded.
bool holdsLead(std::string_view text, std::string_view lead) {
    if (lead.empty() || text.size() < lead.size()) return false;
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; };
    const char first = lower(lead.front());
    for (std::size_t start = 0; start + lead.size() <= text.size(); ++start) {
        if (lower(text[start]) != first) continue;
        std::size_t matched = 1;
        while (matched < lead.size() && lower(text[start + matched]) == lower(lead[matched])) ++matched;
        if (matched == lead.size()) return true;
    }
    return false;
}

bool isASCII(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

} // namespace

std::optional<std::string> ProseIdPattern::firstId(std::string_view text) const {
    // The byte search is conclusive only for an ASCII lead; with any other lead the decoded
    // comparison below decides alone.
    if (isASCII(lead) && !holdsLead(text, lead)) return std::nullopt;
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
        // White space is skipped even where it is optional, so the flag only rejects an id that
        // follows the lead directly.
        if (spaceRequired && cursor == spaceStart) continue;

        const std::size_t idStart = cursor;
        while (cursor < scalars.size() && isIdCharacter(scalars[cursor])) ++cursor;
        if (cursor == idStart) continue;
        // The id run is taken whole and never shortened, so `closing` must come right after it.
        // With lead "id:" and closing ")", "id: ab)" gives "ab", while "id: ab" at the end of the
        // text gives nothing.
        if (closing && (cursor == scalars.size() || scalars[cursor] != *closing)) continue;
        return Text::utf8(std::u32string_view(scalars).substr(idStart, cursor - idStart));
    }
    return std::nullopt;
}

} // namespace torvel
