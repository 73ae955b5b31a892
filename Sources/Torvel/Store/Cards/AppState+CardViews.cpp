/*
 * Passes the views' calls on to the components for placement, card actions, archive, card sets and
 * undo, turning Qt strings into standard ones and names into enum values on the way. The only
 * decisions made here are about unusable input, which is dropped before a component sees it.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Store/Cards/Archive.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "Torvel/Store/Cards/CardActions.h"
#include "Torvel/Store/Cards/CardSets.h"
#include "Torvel/Store/Cards/Placement.h"

namespace torvel {

// The views' forms of the cards' components.

void AppState::parkSession(const QString& sessionId) { placement().parkSession(sessionId.toStdString()); }

void AppState::unparkSession(const QString& sessionId) { placement().unparkSession(sessionId.toStdString()); }

// False for a negative place or an unknown decision; otherwise the component's own answer is
// handed back.
bool AppState::answerCardApproval(const QString& decision, const QString& promptId, int drawnQueueIndex) {
    using Decision = CardActions::CardApprovalDecision;
    // Must come before the cast to an unsigned type, where -1 would turn into the largest value.
    if (drawnQueueIndex < 0) return false;
    std::optional<Decision> chosen;
    // Names match exactly, case included: "Always" leaves the choice empty and the press is
    // refused.
    if (decision == QStringLiteral("allowOnce")) chosen = Decision::allowOnce;
    if (decision == QStringLiteral("always")) chosen = Decision::always;
    if (decision == QStringLiteral("deny")) chosen = Decision::deny;
    if (!chosen) return false;
    return cardActions().answerCardApproval(*chosen, promptId.toStdString(), static_cast<std::size_t>(drawnQueueIndex));
}

void AppState::archiveSessionByHand(const QString& sessionId) { archive().archiveSessionByHand(sessionId.toStdString()); }

// A tab's tidy: "pending" or "done"; other tabs have nothing to tidy.
void AppState::archiveTabNamed(const QString& tab) {
    // A name that fromRaw does not know archives nothing.
    if (const std::optional<PanelTab> named = PanelTabs::fromRaw(tab.toStdString())) archive().archiveTab(*named);
}

int AppState::archivedRowCountForViews() const { return archive().archivedRowCount(); }

QStringList AppState::pinnedSessionIdsForViews() const { return cardSets().pinnedSessionIdsForViews(); }

QStringList AppState::sealedSessionIdsForViews() const { return cardSets().sealedSessionIdsForViews(); }

QStringList AppState::pendingSessionIdsForViews() const { return cardSets().pendingSessionIdsForViews(); }

void AppState::undoLastArchive() { archiveUndo().undoLastArchive(); }

} // namespace torvel
