/*
 * Shortens a session id to at most four characters, taking the end or the start according to its
 * prefix and its length without dashes.
 */
#include "Torvel/Card/ShortSessionId.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <vector>

namespace torvel {

namespace {

// Works byte by byte, which cannot split a UTF-8 character because the dropped marks are ASCII.
std::string without(std::string_view text, std::string_view dropped) {
    std::string kept;
    for (char c : text) {
        if (dropped.find(c) == std::string_view::npos) kept.push_back(c);
    }
    return kept;
}

std::string firstFour(const std::vector<std::string>& characters) {
    std::string out;
    for (std::size_t i = 0; i < std::min<std::size_t>(4, characters.size()); ++i) out += characters[i];
    return out;
}

std::string lastFour(const std::vector<std::string>& characters) {
    std::string out;
    for (std::size_t i = characters.size() > 4 ? characters.size() - 4 : 0; i < characters.size(); ++i) out += characters[i];
    return out;
}

} // namespace

std::string shortSessionId(std::string_view sessionId) {
    constexpr std::string_view cowork = "cowork:";
    if (sessionId.starts_with("cowork:cse_")) return lastFour(Text::graphemes(sessionId));
    if (sessionId.starts_with("cowork:ditto_")) return lastFour(Text::graphemes(without(sessionId.substr(cowork.size()), "-_")));
    if (sessionId.starts_with(cowork)) {
        const auto rest = Text::graphemes(without(sessionId.substr(cowork.size()), "-"));
        // A shorter remainder falls through to the general rule, which counts the prefix too:
        // "cowork:ab-cd" becomes "cowork:abcd", eleven characters, and yields "abcd".
        if (rest.size() >= 8) return firstFour(rest);
    }
    const auto dashFree = Text::graphemes(without(sessionId, "-"));
    if (dashFree.size() >= 8) return lastFour(dashFree);
    // Ids under eight characters keep their dashes: "ab-cde" gives "ab-c".
    return firstFour(Text::graphemes(sessionId));
}

} // namespace torvel
