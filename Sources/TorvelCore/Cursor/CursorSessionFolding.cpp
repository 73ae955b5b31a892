/*
 * Works out from a transcript's path whether a Cursor session is a sub-session, and of which
 * conversation. The path is split into folders, the one after the last "agent-transcripts" is
 * tested as a UUID, and the result is compared with the session's own id. Nothing is read from
 * disk.
 */
#include "TorvelCore/Cursor/CursorSessionFolding.h"

#include "TorvelCore/Text/Text.h"

#include <vector>

namespace torvel::CursorSessionFolding {

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The same test as `uuidDirPattern`, without a regular expression engine.
bool isUUIDDirName(std::string_view name) {
    static constexpr std::size_t groupLengths[] = {8, 4, 4, 4, 12};
    std::size_t position = 0;
    for (std::size_t group = 0; group < std::size(groupLengths); ++group) {
        if (group > 0) {
            if (position >= name.size() || name[position] != '-') return false;
            ++position;
        }
        for (std::size_t i = 0; i < groupLengths[group]; ++i, ++position) {
            if (position >= name.size() || !isHexDigit(name[position])) return false;
        }
    }
    // The five groups and four dashes take 32 + 4 = 36 characters; a longer name passes the loop
    // and is turned down here.
    return position == name.size();
}

} // namespace

std::optional<std::string> parentConversationId(std::optional<std::string_view> fromTranscriptPath) {
    if (!fromTranscriptPath) return std::nullopt;
    const std::string path = Text::trimmed(*fromTranscriptPath);
    if (path.empty()) return std::nullopt;
    // Empty pieces are the separators of a leading, doubled or trailing "/", never a folder.
    const std::vector<std::string> components = Text::split(path, '/', true);
    // Walks from the end, testing `i` before lowering it, so the unsigned index stops at 0 without
    // wrapping. The last "agent-transcripts" decides alone: if what follows it is missing or no
    // UUID, an earlier one is not tried.
    for (std::size_t i = components.size(); i-- > 0;) {
        if (components[i] != "agent-transcripts") continue;
        if (i + 1 >= components.size()) return std::nullopt;
        const std::string& folder = components[i + 1];
        if (!isUUIDDirName(folder)) return std::nullopt;
        return folder;
    }
    return std::nullopt;
}

std::optional<std::string> foldTarget(std::string_view childSessionId, std::optional<std::string_view> transcriptPath) {
    const std::string child = Text::trimmed(childSessionId);
    if (child.empty() || !transcriptPath) return std::nullopt;
    std::optional<std::string> parent = parentConversationId(transcriptPath);
    // A folder named after the session itself marks a conversation of its own, not a sub-session.
    if (!parent || *parent == child) return std::nullopt;
    return parent;
}

} // namespace torvel::CursorSessionFolding
