/*
 * Gives the views access to the store's components in Qt types. Calls from the views have their
 * strings converted and are passed on; words that match no known decision, tab or popover are
 * dropped before they reach a component. Getters read the current value on each call and build a
 * new Qt string or list from it. connectTopicSignals supplies the other half by relaying the
 * components' change signals as the store's own, so that bindings know when to read again.
 */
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
#include "Torvel/Store/Records/JumpRecords.h"
#include "Torvel/Store/Rotation/Rotation.h"

namespace torvel {

namespace {

// An absent value becomes a null QString, for which isEmpty() is true, so a view can test for
// "none" without knowing about optionals.
QString text(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QString();
}

// Takes any container of std::string, so sets and vectors share it. The container's order is kept,
// which means a std::set comes out sorted.
QStringList textList(const auto& values) {
    QStringList list;
    for (const std::string& value : values) list.push_back(QString::fromStdString(value));
    return list;
}

} // namespace

// The views' forms of the components' work: Qt strings in and out, and nothing decided here.

void AppState::parkSession(const QString& sessionId) { placement().parkSession(sessionId.toStdString()); }

void AppState::unparkSession(const QString& sessionId) { placement().unparkSession(sessionId.toStdString()); }

bool AppState::answerCardApproval(const QString& decision, const QString& promptId, int drawnQueueIndex) {
    using Decision = CardActions::CardApprovalDecision;
    // Has to come before the cast below: as a std::size_t, -1 would turn into a huge index.
    if (drawnQueueIndex < 0) return false;
    // The words are matched exactly, case included. "deny" is accepted, while "Deny" leaves
    // `chosen` empty and the call returns false without touching the card.
    std::optional<Decision> chosen;
    if (decision == QStringLiteral("allowOnce")) chosen = Decision::allowOnce;
    if (decision == QStringLiteral("always")) chosen = Decision::always;
    if (decision == QStringLiteral("deny")) chosen = Decision::deny;
    if (!chosen) return false;
    // The index the view drew travels with the prompt id, so the component receives both the place
    // in the queue and the prompt that the user was looking at.
    return cardActions().answerCardApproval(*chosen, promptId.toStdString(), static_cast<std::size_t>(drawnQueueIndex));
}

void AppState::archiveSessionByHand(const QString& sessionId) { archive().archiveSessionByHand(sessionId.toStdString()); }

// A tab's tidy: "pending" or "done"; other tabs have nothing to tidy.
void AppState::archiveTabNamed(const QString& tab) {
    if (const std::optional<PanelTab> named = PanelTabs::fromRaw(tab.toStdString())) archive().archiveTab(*named);
}

int AppState::archivedRowCountForViews() const { return archive().archivedRowCount(); }

QStringList AppState::pinnedSessionIdsForViews() const { return textList(cardIdSets().pinnedSessionIds()); }

QStringList AppState::sealedSessionIdsForViews() const { return textList(cardIdSets().sealedSessionIds()); }

QStringList AppState::pendingSessionIdsForViews() const {
    // pendingSessionIds takes the sealed ids as an argument, so they are worked out first, anew on
    // each call.
    return textList(cardIdSets().pendingSessionIds(cardIdSets().sealedSessionIds()));
}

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
    // A kind and payload that fromViews can't turn into a popover are ignored. The close call
    // below filters in the same way, so a pair refused at opening is refused at closing too.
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
    // Only the keys go to the view; what is stored about each failure stays behind.
    for (const auto& entry : jumpRecords().failures()) ids.append(QString::fromStdString(entry.first));
    return ids;
}

void AppState::runShortcutTest() { needsYouShortcut().runShortcutTest(); }

void AppState::dismissClaudeBlindNotice() { claudeApp().dismissClaudeBlindNotice(); }

bool AppState::claudeBlindNoticeShownForViews() const { return claudeApp().claudeBlindNoticeShown(); }

bool AppState::claudeBlindNoticeDismissedForViews() const { return claudeApp().claudeBlindNoticeDismissed(); }

// The topics announce their own changes; the views bind to the store's signals.
void AppState::connectTopicSignals() {
    // Meant to run once for each store. Qt's default connection type allows duplicates, so a
    // second call would make every relayed change announce itself twice. Most of these connect
    // signal to signal, with no slot in between.
    connect(&completions().queue(), &CompletionQueue::queueChanged, this, &AppState::completionQueueChanged);
    connect(&completions().queue(), &CompletionQueue::glanceActiveChanged, this, &AppState::glanceCompletionActiveChanged);
    connect(&completions().queue(), &CompletionQueue::hasBeenEnteredChanged, this, &AppState::completionHasBeenEnteredChanged);
    connect(&completions().queue(), &CompletionQueue::deferCollapseOnMouseLeaveChanged, this,
            &AppState::deferCollapseOnMouseLeaveChanged);
    connect(&completions().queue(), &CompletionQueue::deadlineHeldByPopoverChanged, this,
            &AppState::completionDeadlineHeldByPopoverChanged);
    // The only connection here that acts rather than relays: when the deadline is reached, the
    // next completion is shown or the panel collapses. Passing `this` as context ends the
    // connection with the store, so the lambda can't run on a destroyed object.
    connect(&completions().queue(), &CompletionQueue::deadlineReached, this,
            [this] { completions().showNextCompletionOrCollapse(); });
    connect(&popovers().holds(), &PopoverHolds::openChanged, this, &AppState::panelPopoversOpenChanged);
    connect(&popovers().holds(), &PopoverHolds::closedByItsVerbChanged, this, &AppState::panelPopoverClosedByItsVerbChanged);
    connect(&popovers().holds(), &PopoverHolds::closedByUnmountChanged, this, &AppState::panelPopoverClosedByUnmountChanged);
    connect(&jumpRecords(), &JumpRecords::failuresChanged, this, &AppState::jumpFailuresChanged);
    connect(&rotation().islandRotation(), &IslandRotation::rotatingSessionIdChanged, this, &AppState::rotatingSessionIdChanged);
    connect(&rotation().islandRotation(), &IslandRotation::pillClockTickChanged, this, &AppState::pillClockTickChanged);
}

// ----- view accessors

QString AppState::activeSessionIdForViews() const { return text(activeSessionIdValue); }

QString AppState::engagedPromptIdForViews() const { return text(engagedPromptIdValue); }

QString AppState::surfaceKindForViews() const {
    // There is no default case, so a compiler with switch warnings on can point out a kind added
    // later. These words are what the views compare with, so renaming one means changing the views
    // as well.
    switch (surfaceValue.kind()) {
    case IslandSurface::Kind::approvalCard: return QStringLiteral("approvalCard");
    case IslandSurface::Kind::questionCard: return QStringLiteral("questionCard");
    case IslandSurface::Kind::completionCard: return QStringLiteral("completionCard");
    case IslandSurface::Kind::collapsed: return QStringLiteral("collapsed");
    case IslandSurface::Kind::sessionList: return QStringLiteral("sessionList");
    }
    // Reached only for a value outside the listed kinds; the function still has to return
    // something, and the closed state is what it reports.
    return QStringLiteral("collapsed");
}

QString AppState::surfaceSessionIdForViews() const { return text(surfaceValue.sessionId()); }

QStringList AppState::dismissedPermissionSessionIdsForViews() const {
    return textList(dismissedPermissionSessionIdsValue);
}

QStringList AppState::completionQueueForViews() const { return textList(completions().completionQueue()); }

QString AppState::statusForViews() const {
    // A string_view need not end in a null character, so its length is passed along instead of
    // letting Qt search for the end.
    const std::string_view raw = rawValue(status());
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

QString AppState::primarySourceForViews() const { return QString::fromStdString(primarySource()); }

QStringList AppState::focusFinishingSessionIdsForViews() const { return textList(focusFinishingSessionIds()); }

QString AppState::rotatingSessionIdForViews() const { return text(rotation().rotatingSessionId()); }

int AppState::pillClockTickForViews() const { return rotation().pillClockTick(); }

} // namespace torvel
