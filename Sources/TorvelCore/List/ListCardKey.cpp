/*
 * Reduces a session snapshot to the values the list depends on, so that comparing two keys shows
 * whether the list could change. Plain fields are copied, while the grouping answers and the title
 * are stored as results: a change beneath them that gives the same result leaves the key equal.
 */
#include "TorvelCore/List/ListCardKey.h"

#include "TorvelCore/Organization/Grouping/PanelGrouping.h"
#include "TorvelCore/Organization/Tabs/TabLens.h"

namespace torvel::SessionListView {

// Leaves pinKey, conversationKey and the subagent fields at their defaults, so the list must fill
// them in before keys are compared.
ListCardKey ListCardKey::of(const std::string& sessionId, const SessionSnapshot& session) {
    ListCardKey key;
    key.status = session.status;
    key.enteredBucketAt = session.enteredBucketAt;
    key.reminderDueAt = session.reminderDueAt;
    key.reminderFiredAt = session.reminderFiredAt;
    key.failure = session.failure;
    key.limitStall = session.limitStall;
    key.flareSuppressed = session.flareSuppressed;
    key.isTombstone = session.isTombstone;
    key.archived = session.archived;
    key.archivedAt = session.archivedAt;
    key.parked = session.parked;
    key.manuallyDone = session.manuallyDone;
    key.coworkAuditDriven = session.coworkAuditDriven;
    key.coworkPresence = isCoworkPresenceCard(session);
    key.source = session.source;
    key.cwd = session.cwd;
    key.remoteHostId = session.remoteHostId;
    key.noPaneBucket = PanelGrouping::noPaneBucket(session);
    key.codexAppSession = PanelGrouping::isCodexAppSession(session);
    key.codexManagedWorktree = PanelGrouping::isCodexManagedWorktreeSession(session);
    key.nativeAppMode = session.isNativeAppMode();
    key.title = session.displayTitle(sessionId, std::nullopt);
    return key;
}

} // namespace torvel::SessionListView
