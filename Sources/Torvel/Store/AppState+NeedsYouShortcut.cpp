/*
 * Starts the shortcut's test run and resolves the name a session goes by, or none when there is no
 * such session or no real name.
 */
#include "Torvel/Store/AppState.h"
#include "Torvel/Transcripts/TranscriptTailer.h"

#include "Torvel/AppIntents/NeedsYouShortcut.h"

namespace torvel {

void AppState::runShortcutTest() { needsYouShortcut().runShortcutTest(); }

std::optional<std::string> StoreCore::resolvedSessionName(const std::string& sessionId) const {
    const auto found = sessionStore.find(sessionId);
    if (found == sessionStore.end()) return std::nullopt;
    const SessionSnapshot& session = found->second;
    const SessionSnapshot::ResolvedCardTitle resolved = session.resolvedCardTitle(std::nullopt);
    const bool onlyTheFallback =
        resolved.rung == SessionSnapshot::SessionTitleRung::cwdLeaf && !SessionSnapshot::projectFolderLabel(session.cwd);
    // A title that is only the fallback is still returned when the session has a working folder;
    // without one there is nothing behind it.
    if (onlyTheFallback && !session.cwd) return std::nullopt;
    return resolved.title;
}

} // namespace torvel
