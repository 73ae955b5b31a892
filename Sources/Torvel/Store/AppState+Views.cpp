#include "Torvel/Store/AppState.h"

#include "Torvel/AppIntents/NeedsYouShortcut.h"
#include "Torvel/ClaudeApp/ClaudeApp.h"
#include "Torvel/Store/Cards/Archive.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "Torvel/Store/Cards/CardActions.h"
#include "Torvel/Store/Cards/CardSets.h"
#include "Torvel/Store/Cards/Placement.h"
#include "Torvel/Store/Completion/Completions.h"
#include "Torvel/Store/Completion/JustDoneCards.h"
#include "Torvel/Store/Lists/ListReports.h"
#include "Torvel/Store/Popovers/Popovers.h"
#include "Torvel/Store/Records/Records.h"

namespace torvel {

// The views' forms of the components' work: Qt strings in and out, and nothing decided here.

void AppState::parkSession(const QString& sessionId) { placement().parkSession(sessionId.toStdString()); }

void AppState::unparkSession(const QString& sessionId) { placement().unparkSession(sessionId.toStdString()); }

bool AppState::answerCardApproval(const QString& decision, const QString& promptId, int drawnQueueIndex) {
    using Decision = CardActions::CardApprovalDecision;
    if (drawnQueueIndex < 0) return false;
    std::optional<Decision> chosen;
    if (decision == QStringLiteral("allowOnce")) chosen = Decision::allowOnce;
    if (decision == QStringLiteral("always")) chosen = Decision::always;
    if (decision == QStringLiteral("deny")) chosen = Decision::deny;
    if (!chosen) return false;
    return cardActions().answerCardApproval(*chosen, promptId.toStdString(), static_cast<std::size_t>(drawnQueueIndex));
}

void AppState::archiveSessionByHand(const QString& sessionId) { archive().archiveSessionByHand(sessionId.toStdString()); }

// A tab's tidy: "pending" or "done"; other tabs have nothing to tidy.
void AppState::archiveTabNamed(const QString& tab) {
    if (const std::optional<PanelTab> named = PanelTabs::fromRaw(tab.toStdString())) archive().archiveTab(*named);
}

int AppState::archivedRowCountForViews() const { return archive().archivedRowCount(); }

QStringList AppState::pinnedSessionIdsForViews() const { return cardSets().pinnedSessionIdsForViews(); }

QStringList AppState::sealedSessionIdsForViews() const { return cardSets().sealedSessionIdsForViews(); }

QStringList AppState::pendingSessionIdsForViews() const { return cardSets().pendingSessionIdsForViews(); }

void AppState::undoLastArchive() { archiveUndo().undoLastArchive(); }

void AppState::cancelCompletionQueue() { completions().cancelCompletionQueue(); }

bool AppState::glanceCompletionActiveForViews() const { return completions().glanceCompletionActive(); }
bool AppState::completionHasBeenEnteredForViews() const { return completions().completionHasBeenEntered(); }
void AppState::setCompletionHasBeenEnteredForViews(bool entered) { completions().setCompletionHasBeenEntered(entered); }
bool AppState::deferCollapseOnMouseLeaveForViews() const { return completions().deferCollapseOnMouseLeave(); }
void AppState::setDeferCollapseOnMouseLeaveForViews(bool defer) { completions().setDeferCollapseOnMouseLeave(defer); }
bool AppState::completionDeadlineHeldByPopoverForViews() const {
    return completions().completionDeadlineHeldByPopover();
}

void AppState::dismissJustDone(const QString& sessionId) { justDoneCards().dismissJustDone(sessionId.toStdString()); }

void AppState::noteJustDonePointer(const QString& sessionId, bool inside) {
    justDoneCards().noteJustDonePointer(sessionId.toStdString(), inside);
}

QStringList AppState::needsYouArrivingIdsForViews() const {
    QStringList ids;
    for (const std::string& id : listReports().needsYouArrivingIds()) ids << QString::fromStdString(id);
    return ids;
}

qint64 AppState::needsYouMoveTokenForViews() const { return listReports().needsYouMoveToken(); }

void AppState::panelPopoverDidOpen(const QString& kind, const QString& payload) {
    if (const std::optional<PanelPopover> popover = PanelPopover::fromViews(kind.toStdString(), payload.toStdString())) {
        popovers().panelPopoverDidOpen(*popover);
    }
}

void AppState::panelPopoverDidClose(const QString& kind, const QString& payload, bool byItsVerb, bool byUnmount) {
    if (const std::optional<PanelPopover> popover = PanelPopover::fromViews(kind.toStdString(), payload.toStdString())) {
        popovers().panelPopoverDidClose(*popover, byItsVerb, byUnmount);
    }
}

int AppState::panelPopoversOpenCountForViews() const { return popovers().panelPopoversOpenCount(); }
bool AppState::panelPopoverClosedByItsVerbForViews() const { return popovers().panelPopoverClosedByItsVerb(); }
bool AppState::panelPopoverClosedByUnmountForViews() const { return popovers().panelPopoverClosedByUnmount(); }

QStringList AppState::jumpFailureSessionIdsForViews() const {
    QStringList ids;
    for (const auto& entry : records().jumpFailures()) ids.append(QString::fromStdString(entry.first));
    return ids;
}

void AppState::runShortcutTest() { needsYouShortcut().runShortcutTest(); }

void AppState::dismissClaudeBlindNotice() { claudeApp().dismissClaudeBlindNotice(); }

bool AppState::claudeBlindNoticeShownForViews() const { return claudeApp().claudeBlindNoticeShown(); }

bool AppState::claudeBlindNoticeDismissedForViews() const { return claudeApp().claudeBlindNoticeDismissed(); }

} // namespace torvel
