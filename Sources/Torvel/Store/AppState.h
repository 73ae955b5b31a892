#pragma once

#include "Torvel/Store/AssignObserved.h"
#include "Torvel/Store/SessionListModel.h"
#include "Torvel/Store/StoreCore.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace torvel {

class UserDefaults;

// The app's single observable store, on the main thread: every card, the two ask queues with
// the reply slots of their held connections, what the island shows, and the values the views
// derive from them. It is the status driver's conformer and the hook server's intake.
//
// Observation: every value a view reads is a Q_PROPERTY with a change signal. Comparable values
// announce only real changes. `sessions`, `permissionQueue` and `questionQueue` are handed to the
// driver as references it changes in place, so every hand-out marks the property touched; the
// store announces each touched property once when the outermost store operation that touched it
// returns (`ObservationBatch`), and a touch outside any store operation (a driver operation
// called directly) is announced on the next turn of the event loop.
//
// Everything else is the store's plain side, `StoreCore`: the components, each behind its own
// host and reached as `store.component()`, the state they share, the status driver's answers
// and the derived state. This class keeps what moc and the views need: the properties,
// invocables and signals, and the list model.
class AppState : public QObject, public StoreCore {
    Q_OBJECT
    Q_PROPERTY(torvel::SessionListModel* sessionList READ sessionList CONSTANT)
    Q_PROPERTY(int permissionQueueLength READ permissionQueueLength NOTIFY permissionQueueChanged)
    Q_PROPERTY(int questionQueueLength READ questionQueueLength NOTIFY questionQueueChanged)
    Q_PROPERTY(QString activeSessionId READ activeSessionIdForViews NOTIFY activeSessionIdChanged)
    Q_PROPERTY(QString engagedPromptId READ engagedPromptIdForViews NOTIFY engagedPromptIdChanged)
    Q_PROPERTY(QString surfaceKind READ surfaceKindForViews NOTIFY surfaceChanged)
    Q_PROPERTY(QString surfaceSessionId READ surfaceSessionIdForViews NOTIFY surfaceChanged)
    Q_PROPERTY(QStringList dismissedPermissionSessionIds READ dismissedPermissionSessionIdsForViews NOTIFY
                   dismissedPermissionSessionIdsChanged)
    Q_PROPERTY(QStringList completionQueue READ completionQueueForViews NOTIFY completionQueueChanged)
    Q_PROPERTY(bool glanceCompletionActive READ glanceCompletionActiveForViews NOTIFY glanceCompletionActiveChanged)
    Q_PROPERTY(QString status READ statusForViews NOTIFY statusChanged)
    Q_PROPERTY(QString primarySource READ primarySourceForViews NOTIFY primarySourceChanged)
    Q_PROPERTY(int activeSessionCount READ activeSessionCountForViews NOTIFY activeSessionCountChanged)
    Q_PROPERTY(int totalSessionCount READ totalSessionCountForViews NOTIFY totalSessionCountChanged)
    Q_PROPERTY(bool firedReminderStands READ firedReminderStands NOTIFY firedReminderStandsChanged)
    Q_PROPERTY(QStringList focusFinishingSessionIds READ focusFinishingSessionIdsForViews NOTIFY
                   focusFinishingSessionIdsChanged)
    Q_PROPERTY(QString rotatingSessionId READ rotatingSessionIdForViews NOTIFY rotatingSessionIdChanged)
    Q_PROPERTY(int pillClockTick READ pillClockTickForViews NOTIFY pillClockTickChanged)

public:
    // `statusClock` is the engine's and the store's now; `doneRecordLog` is kept only while the
    // private done record is switched on. Starts nothing.
    explicit AppState(std::function<TimePoint()> statusClock = [] { return WallClock::now(); },
                      std::shared_ptr<DoneRecordLog> doneRecordLog = nullptr,
                      std::shared_ptr<UserDefaults> organizationDefaults = nullptr, QObject* parent = nullptr);
    ~AppState() override;
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    SessionListModel* sessionList() const { return sessionListModel.get(); }

    // ===== Codex CLI questions and the needs-you command =====
    // The Codex CLI questions' controller was made (`startCodexCLIQuestions`).
    Q_SIGNAL void codexCLIQuestionsStarted();
    // The controller's questions or their answers' standing moved.
    Q_SIGNAL void codexCLIQuestionsChanged();
    Q_INVOKABLE void runShortcutTest();

    // ===== Derived state (AppStateDerivedState.h) =====

    Q_PROPERTY(bool limitFilterActive READ limitFilterActive NOTIFY limitFilterActiveChanged)
    Q_PROPERTY(QString idlePanelReason READ idlePanelReasonForViews NOTIFY idlePanelReasonChanged)
    Q_PROPERTY(bool claudeDesktopRunning READ claudeDesktopRunning NOTIFY claudeDesktopRunningChanged)
    Q_INVOKABLE void setLimitFilterActive(bool active);
    Q_SIGNAL void limitFilterActiveChanged();
    Q_SIGNAL void idlePanelReasonChanged();
    Q_SIGNAL void claudeDesktopRunningChanged();

    // ===== Asks (Store/Asks/) =====
    Q_INVOKABLE void dismissPermissionPrompt();

    // ===== The Claude desktop app and Cowork (ClaudeApp/) =====
    Q_PROPERTY(bool claudeBlindNoticeShown READ claudeBlindNoticeShownForViews NOTIFY claudeBlindNoticeShownChanged)
    Q_PROPERTY(bool claudeBlindNoticeDismissed READ claudeBlindNoticeDismissedForViews NOTIFY claudeBlindNoticeDismissedChanged)
    Q_SIGNAL void claudeBlindNoticeShownChanged();
    Q_SIGNAL void claudeBlindNoticeDismissedChanged();
    Q_INVOKABLE void dismissClaudeBlindNotice();

    // ===== Cards (Store/Cards/) =====
    // Card id sets: computed on demand from the cards and the pins; the change signals follow the
    // refresh.
    Q_PROPERTY(QStringList pinnedSessionIds READ pinnedSessionIdsForViews NOTIFY pinnedSessionIdsChanged)
    Q_PROPERTY(QStringList sealedSessionIds READ sealedSessionIdsForViews NOTIFY sealedSessionIdsChanged)
    Q_PROPERTY(QStringList pendingSessionIds READ pendingSessionIdsForViews NOTIFY pendingSessionIdsChanged)
    Q_SIGNAL void pinnedSessionIdsChanged();
    Q_SIGNAL void sealedSessionIdsChanged();
    Q_SIGNAL void pendingSessionIdsChanged();

    // Archive: the views' forms of a card's archive control and a tab's tidy.
    Q_PROPERTY(int archivedRowCount READ archivedRowCountForViews NOTIFY archivedRowCountChanged)
    Q_INVOKABLE void archiveSessionByHand(const QString& sessionId);
    Q_INVOKABLE void archiveTabNamed(const QString& tab);
    Q_SIGNAL void archivedRowCountChanged();

    // Undo of archives and arrangements.
    Q_INVOKABLE void undoLastArchive();
    Q_SIGNAL void archiveUndoStackChanged();
    // What assistive technologies are to be told about the undo; the platform offers no
    // announcement to post it through yet, so whoever can speak it listens here.
    Q_SIGNAL void archiveUndoAnnounced(const QString& text);

    // Placement: a parked card keeps its place out of the needs-you plate until it is unparked.
    Q_INVOKABLE void parkSession(const QString& sessionId);
    Q_INVOKABLE void unparkSession(const QString& sessionId);

    // Card actions.
    // The views' form; `decision` is "allowOnce", "always" or "deny".
    Q_INVOKABLE bool answerCardApproval(const QString& decision, const QString& promptId, int drawnQueueIndex);
    Q_SIGNAL void cardMenuOpenChanged();

    // ===== Completion, popovers, records and done (Store/Completion/, Store/Popovers/, Store/Records/, Store/Rotation/, Done/) =====

    // Completion queue and glance (Store/Completion/Completions.h)
    Q_PROPERTY(bool completionHasBeenEntered READ completionHasBeenEnteredForViews WRITE
                   setCompletionHasBeenEnteredForViews NOTIFY completionHasBeenEnteredChanged)
    Q_PROPERTY(bool deferCollapseOnMouseLeave READ deferCollapseOnMouseLeaveForViews WRITE
                   setDeferCollapseOnMouseLeaveForViews NOTIFY deferCollapseOnMouseLeaveChanged)
    Q_PROPERTY(bool completionDeadlineHeldByPopover READ completionDeadlineHeldByPopoverForViews NOTIFY
                   completionDeadlineHeldByPopoverChanged)
    Q_INVOKABLE void cancelCompletionQueue();

    // Popovers (Store/Popovers/Popovers.h), the views' forms
    Q_PROPERTY(int panelPopoversOpenCount READ panelPopoversOpenCountForViews NOTIFY panelPopoversOpenChanged)
    Q_PROPERTY(bool panelPopoverClosedByItsVerb READ panelPopoverClosedByItsVerbForViews NOTIFY
                   panelPopoverClosedByItsVerbChanged)
    Q_PROPERTY(bool panelPopoverClosedByUnmount READ panelPopoverClosedByUnmountForViews NOTIFY
                   panelPopoverClosedByUnmountChanged)
    Q_INVOKABLE void panelPopoverDidOpen(const QString& kind, const QString& payload);
    Q_INVOKABLE void panelPopoverDidClose(const QString& kind, const QString& payload, bool byItsVerb,
                                          bool byUnmount);

    // The list's needs-you moves (Store/Lists/ListReports.h): cards that came to need the user
    // while the list was open, drawn arriving on the plate; the token is new with every announced move.
    Q_PROPERTY(QStringList needsYouArrivingIds READ needsYouArrivingIdsForViews NOTIFY needsYouMovesChanged)
    Q_PROPERTY(qint64 needsYouMoveToken READ needsYouMoveTokenForViews NOTIFY needsYouMovesChanged)

    // Just-done moments (Store/Completion/JustDoneCards.h)
    Q_INVOKABLE void dismissJustDone(const QString& sessionId);
    Q_INVOKABLE void noteJustDonePointer(const QString& sessionId, bool inside);

    // Hover-gate and jump records (Store/Records/Records.h)
    Q_PROPERTY(QStringList jumpFailureSessionIds READ jumpFailureSessionIdsForViews NOTIFY jumpFailuresChanged)

Q_SIGNALS:
    void completionHasBeenEnteredChanged();
    void deferCollapseOnMouseLeaveChanged();
    void completionDeadlineHeldByPopoverChanged();
    void panelPopoversOpenChanged();
    void panelPopoverClosedByItsVerbChanged();
    void panelPopoverClosedByUnmountChanged();
    void needsYouMovesChanged();
    void limitBoxDismissedStallsChanged();
    void justDoneChanged();
    // Engaged cards (Done/CardEngagement.h)
    void engagedPlacesChanged();
    void jumpFailuresChanged();

    // ===== Terminal titles and herdr (Terminal/, Herdr/) =====
Q_SIGNALS:
    // The herdr witness's roster, its source socket and usability, and the labels and accounts
    // the cards take from it (Herdr/HerdrWitness.h).
    void herdrRosterChanged();
    void herdrRosterSocketPathChanged();
    void pendingWitnessRosterSocketPathChanged();
    void herdrWitnessUsableChanged();
    void sessionWorkspaceLabelsChanged();
    void sessionHerdrAccountsChanged();

Q_SIGNALS:
    void sessionsChanged();
    void claudeOrphanChildTasksChanged();
    void permissionQueueChanged();
    void questionQueueChanged();
    void activeSessionIdChanged();
    void engagedPromptIdChanged();
    void previewQuestionPayloadChanged();
    void surfaceChanged();
    void dismissedPermissionSessionIdsChanged();
    void dismissedQuestionPromptIdsChanged();
    void completionQueueChanged();
    void glanceCompletionActiveChanged();
    void statusChanged();
    void primarySourceChanged();
    void activeSessionCountChanged();
    void totalSessionCountChanged();
    void firedReminderStandsChanged();
    void focusFinishingSessionIdsChanged();
    void rotatingSessionIdChanged();
    void pillClockTickChanged();

private:
    // ----- topic signals (AppState+Views.cpp)
    void connectTopicSignals();

    std::unique_ptr<SessionListModel> sessionListModel;

    // ----- view accessors
    QString activeSessionIdForViews() const;
    QString engagedPromptIdForViews() const;
    QString surfaceKindForViews() const;
    QString surfaceSessionIdForViews() const;
    QStringList dismissedPermissionSessionIdsForViews() const;
    QStringList completionQueueForViews() const;
    QString statusForViews() const;
    QString primarySourceForViews() const;
    int activeSessionCountForViews() const { return static_cast<int>(activeSessionCount()); }
    int totalSessionCountForViews() const { return static_cast<int>(totalSessionCount()); }
    QStringList focusFinishingSessionIdsForViews() const;
    QString rotatingSessionIdForViews() const;
    int archivedRowCountForViews() const;
    QStringList pinnedSessionIdsForViews() const;
    QStringList sealedSessionIdsForViews() const;
    QStringList pendingSessionIdsForViews() const;
    int panelPopoversOpenCountForViews() const;
    bool panelPopoverClosedByItsVerbForViews() const;
    bool panelPopoverClosedByUnmountForViews() const;
    QStringList needsYouArrivingIdsForViews() const;
    qint64 needsYouMoveTokenForViews() const;
    bool glanceCompletionActiveForViews() const;
    bool completionHasBeenEnteredForViews() const;
    void setCompletionHasBeenEnteredForViews(bool entered);
    bool deferCollapseOnMouseLeaveForViews() const;
    void setDeferCollapseOnMouseLeaveForViews(bool defer);
    bool completionDeadlineHeldByPopoverForViews() const;
    int pillClockTickForViews() const;
    QStringList jumpFailureSessionIdsForViews() const;
    bool claudeBlindNoticeShownForViews() const;
    bool claudeBlindNoticeDismissedForViews() const;
};

template <typename Value>
bool AppStateSharedState::assignObserved(Value& field, Value value, void (AppState::*changed)()) {
    return torvel::assignObserved(store().appState(), field, std::move(value), changed);
}

} // namespace torvel
