/*
 * Compares and stores agent identities and cleans agent names for display. toJSON and fromJSON
 * share one set of keys, so both sides of the stored form stay in step. cleanName works on whole
 * graphemes, so neither splitting nor cutting breaks a visible character.
 */
#include "TorvelCore/Claude/ClaudeAgentList.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/StoredRecordReader.h"
#include "TorvelCore/Text/Text.h"

#include <unicode/uchar.h>

#include <vector>

namespace torvel::ClaudeAgentList {

namespace {

// Renaming a key affects records already stored: an optional field would read as absent, and a
// changed profile key would make the whole identity unreadable.
constexpr std::string_view profileKey = "profile";
constexpr std::string_view sessionIDKey = "sessionID";
constexpr std::string_view backgroundIDKey = "backgroundID";
constexpr std::string_view pidKey = "pid";
constexpr std::string_view startedAtKey = "startedAt";

constexpr std::size_t cleanNameLimit = 160;

// Only the first scalar is tested, so a space followed by a combining mark still counts as white
// space.
bool isWhiteSpaceCharacter(const std::string& grapheme) {
    const std::u32string scalars = Text::scalars(grapheme);
    return !scalars.empty() && u_hasBinaryProperty(static_cast<UChar32>(scalars.front()), UCHAR_WHITE_SPACE);
}

} // namespace

bool Identity::matches(const Identity& other) const {
    if (profile != other.profile) return false;
    // Two different session ids mean no match even when the background ids agree.
    if (sessionID && other.sessionID) return *sessionID == *other.sessionID;
    if (backgroundID && other.backgroundID) return *backgroundID == *other.backgroundID;
    // A pid can be reused by a later process, so it counts only together with an equal start time;
    // if either is missing there is no match.
    return pid && startedAt && other.pid == pid && other.startedAt == startedAt;
}

JSON Identity::toJSON() const {
    JSON json = JSON::object();
    json[profileKey] = profile;
    // Absent identifiers are left out rather than written as null.
    if (sessionID) json[sessionIDKey] = *sessionID;
    if (backgroundID) json[backgroundIDKey] = *backgroundID;
    if (pid) json[pidKey] = *pid;
    if (startedAt) json[startedAtKey] = ISO8601::format(*startedAt);
    return json;
}

std::optional<Identity> Identity::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    Identity identity;
    identity.profile = reader.requiredString(profileKey);
    identity.sessionID = reader.optionalString(sessionIDKey);
    identity.backgroundID = reader.optionalString(backgroundIDKey);
    identity.pid = reader.optionalInt32(pidKey);
    identity.startedAt = reader.optionalDate(startedAtKey);
    if (!reader.ok()) return std::nullopt;
    return identity;
}

std::optional<std::string> cleanName(std::optional<std::string_view> name) {
    if (!name) return std::nullopt;
    std::u32string scalars = Text::scalars(*name);
    // Done before the split, so a tab between two words separates them instead of vanishing.
    for (char32_t& c : scalars) {
        if (Text::isControl(c)) c = U' ';
    }
    // Split by user-perceived characters, so a space that carries a combining mark still
    // separates words and is dropped whole.
    std::vector<std::string> pieces;
    std::string piece;
    for (const std::string& grapheme : Text::graphemes(Text::utf8(scalars))) {
        if (isWhiteSpaceCharacter(grapheme)) {
            if (!piece.empty()) pieces.push_back(std::move(piece));
            // A moved-from string has an unspecified value, so it is cleared before the next
            // piece.
            piece.clear();
        } else {
            piece += grapheme;
        }
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    // The cut comes after the join, so the blanks between words count towards the limit.
    std::string cleaned = Text::graphemePrefix(Text::join(pieces, " "), cleanNameLimit);
    if (cleaned.empty()) return std::nullopt;
    return cleaned;
}

} // namespace torvel::ClaudeAgentList
