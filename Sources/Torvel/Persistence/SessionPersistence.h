#pragma once

#include "Torvel/Persistence/PersistedBackgroundTask.h"
#include "Torvel/Persistence/PersistedSession.h"
#include "Torvel/Persistence/PromptDraft.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/Support/AtomicFile.h"
#include "TorvelCore/Support/TorvelClock.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The app's cards kept across a restart in "sessions.json". Every save rewrites the whole file
// atomically (owner-only: it holds prompts and assistant messages); a failed save leaves the
// previous file as it was and is logged with its reason. Main thread only.
namespace torvel::SessionPersistence {

inline constexpr std::string_view fileName = "sessions.json";

// Session key to that session's drafts by composite name, as the draft store hands them out.
using DraftsBySession = std::map<std::string, SessionPromptDrafts>;

// "<home>/.torvel" under the injectable home.
std::string shippedDirectory();
// Unset at start and never set by the app; when set, the file lives there instead.
std::optional<std::string> defaultDirectoryOverride();
void setDefaultDirectoryOverride(std::optional<std::string> directory);
// The override when set, else the shipped folder; the visibility census is written here too.
std::string directory();
std::string filePath();

// Writes every session that survives `persistedSession` with its drafts, as the file's whole content.
// A failure (a full disk, say) is logged; the caller keeps its cards and saves them all again later.
AtomicFile::WriteResult save(const std::map<std::string, SessionSnapshot>& sessions, const DraftsBySession& drafts);

// The saved records that decode, in file order; a missing or unreadable file gives none. A file
// that does not decode whole is first kept beside itself as "sessions.json.bad-<UTC time>", so
// the next save cannot destroy the records it dropped.
std::vector<PersistedSession> load(const TorvelClock& clock = TorvelClock::system());

// `load`, telling whether the file was there and read whole: only then do the restored cards
// stand for every card the app had.
struct LoadReading {
    std::vector<PersistedSession> records;
    bool readWhole = false;
};
LoadReading loadReading(const TorvelClock& clock = TorvelClock::system());

// Deletes the file; a missing file or a failed delete is ignored.
void clear();

// The record a session is saved as, or nothing for a session that is never saved: a remote
// card, one whose exit is sealed, and an agent-list-only card that nothing retains.
std::optional<PersistedSession> persistedSession(const std::string& sessionId, const SessionSnapshot& snapshot,
                                                 const DraftsBySession& drafts);

// The monitor task ids sorted; nothing for none.
std::optional<std::vector<std::string>> monitorTaskIds(const SessionSnapshot& snapshot);
// The background tasks that carry their own id, in ledger order; nothing for none.
std::optional<std::vector<PersistedBackgroundTask>> backgroundLedger(const SessionSnapshot& snapshot);
// The desktop chat and Cowork integrations are on until the user switches them off.
bool appIntegrationEnabled(const std::string& source, const UserDefaults& defaults);
// A desktop chat title cleaned for display by the one cleaner of the desktop app's short texts.
std::optional<std::string> sanitizedAppTitle(std::string_view title);
// The cleaned desktop-app title of an archived desktop chat or Cowork card whose integration is on.
std::optional<std::string> archivedAppTitle(const SessionSnapshot& snapshot);

} // namespace torvel::SessionPersistence
