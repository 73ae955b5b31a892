#pragma once

// The shared state, the status driver's answers and the derived state, still bases of the store.
#include "Torvel/Store/AppStateDerivedState.h"
#include "Torvel/Store/AppStateSharedState.h"
#include "Torvel/Store/AppStateStatusDriver.h"

#include "Torvel/HookServer/DiagnosticHookEvent.h"
#include "TorvelCore/AccountUsage/Accounts/AccountTagIdentity.h"
#include "TorvelCore/AccountUsage/Accounts/AccountTagWords.h"
#include "TorvelCore/AccountUsage/Accounts/UsageSelection.h"
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowAppFacts.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowReport.h"
#include "TorvelCore/Session/CardRevisions.h"
#include "Torvel/Jump/JumpPresenter.h"
#include "Torvel/Store/SessionListModel.h"
#include "TorvelCore/Support/SaveDebounce.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace torvel {

class AppAskAutoOpen;
class Archive;
class ArchiveUndo;
class AskIntake;
class CardActions;
class CardSets;
class CardEngagement;
class CarriedAsks;
class CarriedMarks;
class ClaudeAgentListCards;
class ClaudeApp;
class ClaudeAppHost;
class ClaudeChildTasks;
class ClaudeTwinFold;
struct CodexAppFileManager;
class CodexCLIQuestionsController;
class CodexCLIQuestionsHost;
class CodexAppServerWatch;
class CodexExecChildren;
class CodexSubagents;
class Completions;
class Discovery;
class DiscoveryFollowUps;
class DoneOrigins;
class GitFacts;
class JustDoneCards;
class ListReports;
class Heartbeat;
class Liveness;
class HerdrWitness;
class HiddenSessions;
class HostProbes;
class ManualDone;
class ModelBackfill;
class NeedsYouShortcut;
class PendingAsks;
class PanelOrganization;
class Popovers;
struct ProviderTitles;
class QuestionBarNames;
class QuestionJumpDestinations;
class Records;
class Reminders;
class RemoteRemoval;
class Restore;
class Rotation;
class StoreCards;
struct StoreComponents;
struct StoreServices;
class SubagentFolding;
class SurfaceRules;
class SettleSounds;
class TranscriptDelta;
class TranscriptQuestions;
class TranscriptTailer;
class SubagentProgressCards;
class TerminalTabTitles;
class UsageState;
class UsageStateHost;
class Visibility;
class Placement;
class ProcessLookup;
class SessionNames;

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
// The store is composed of components: each is a member behind its own host (`StoreComponents.h`),
// reached as `store.component()` with its own header included (docs/Layout.md maps them). The
// state they share is `AppStateSharedState`, which the components reach through `StoreCards`; the
// status driver's and the hook intake's calls are answered by `AppStateStatusDriver`, and what
// every change ends in by `AppStateDerivedState`. This class keeps what moc needs on the store
// itself: the properties, invocables and signals.
class AppState : public QObject,
                 public AppStateSharedState,
                 public AppStateStatusDriver,
                 public AppStateDerivedState {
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
    using Sessions = std::map<std::string, SessionSnapshot>;

    // ===== Components (Store/StoreComponents.cpp), each declared in its own header =====
    StoreCards& cards();
    const StoreCards& cards() const;
    // The outside services the store calls, whose slots tests replace
    StoreServices& services();
    const StoreServices& services() const;
    // Asks
    SurfaceRules& surfaceRules();
    const SurfaceRules& surfaceRules() const;
    PendingAsks& pendingAsks();
    const PendingAsks& pendingAsks() const;
    AskIntake& askIntake();
    const AskIntake& askIntake() const;
    CarriedAsks& carriedAsks();
    const CarriedAsks& carriedAsks() const;
    QuestionBarNames& questionBarNames();
    const QuestionBarNames& questionBarNames() const;
    QuestionJumpDestinations& questionJumpDestinations();
    const QuestionJumpDestinations& questionJumpDestinations() const;
    // Claude Code
    SubagentProgressCards& subagentProgressCards();
    const SubagentProgressCards& subagentProgressCards() const;
    ClaudeAgentListCards& claudeAgentListCards();
    const ClaudeAgentListCards& claudeAgentListCards() const;
    ClaudeChildTasks& claudeChildTasks();
    const ClaudeChildTasks& claudeChildTasks() const;
    // Codex: `codex exec` runs folded into their launchers' cards, and the desktop app's threads
    // through its app-server child, their inventory and questions.
    CodexExecChildren& codexExecChildren();
    const CodexExecChildren& codexExecChildren() const;
    CodexAppServerWatch& codexAppServer();
    const CodexAppServerWatch& codexAppServer() const;
    ClaudeTwinFold& claudeTwinFold();
    const ClaudeTwinFold& claudeTwinFold() const;
    // Codex
    CodexSubagents& codexSubagents();
    const CodexSubagents& codexSubagents() const;
    // The desktop apps
    AppAskAutoOpen& appAskAutoOpen();
    const AppAskAutoOpen& appAskAutoOpen() const;
    // The needs-you command
    NeedsYouShortcut& needsYouShortcut();
    const NeedsYouShortcut& needsYouShortcut() const;
    // Cards
    Archive& archive();
    const Archive& archive() const;
    ArchiveUndo& archiveUndo();
    const ArchiveUndo& archiveUndo() const;
    CardActions& cardActions();
    const CardActions& cardActions() const;
    CardSets& cardSets();
    const CardSets& cardSets() const;
    CarriedMarks& carriedMarks();
    const CarriedMarks& carriedMarks() const;
    HiddenSessions& hiddenSessions();
    const HiddenSessions& hiddenSessions() const;
    ManualDone& manualDone();
    const ManualDone& manualDone() const;
    Placement& placement();
    const Placement& placement() const;
    RemoteRemoval& remoteRemoval();
    const RemoteRemoval& remoteRemoval() const;
    SessionNames& sessionNames();
    const SessionNames& sessionNames() const;
    // Panel organisation
    PanelOrganization& panelOrganization();
    const PanelOrganization& panelOrganization() const;
    // Popovers, the list's reports and the cards they engage
    Popovers& popovers();
    const Popovers& popovers() const;
    ListReports& listReports();
    const ListReports& listReports() const;
    CardEngagement& cardEngagement();
    const CardEngagement& cardEngagement() const;
    // Completion, just-done cards, rotation and records
    Completions& completions();
    const Completions& completions() const;
    JustDoneCards& justDoneCards();
    const JustDoneCards& justDoneCards() const;
    Rotation& rotation();
    const Rotation& rotation() const;
    Records& records();
    const Records& records() const;
    // Git facts
    GitFacts& gitFacts();
    const GitFacts& gitFacts() const;
    // Done
    DoneOrigins& doneOrigins();
    const DoneOrigins& doneOrigins() const;
    SettleSounds& settleSounds();
    const SettleSounds& settleSounds() const;
    Reminders& reminders();
    const Reminders& reminders() const;
    // Jump
    HostProbes& hostProbes();
    const HostProbes& hostProbes() const;
    // Liveness
    Liveness& liveness();
    const Liveness& liveness() const;
    Visibility& visibility();
    const Visibility& visibility() const;
    Heartbeat& heartbeat();
    const Heartbeat& heartbeat() const;
    // Discovery
    Discovery& discovery();
    const Discovery& discovery() const;
    DiscoveryFollowUps& discoveryFollowUps();
    const DiscoveryFollowUps& discoveryFollowUps() const;
    // Transcripts
    TranscriptQuestions& transcriptQuestions();
    const TranscriptQuestions& transcriptQuestions() const;
    TranscriptTailer& transcriptTailer();
    const TranscriptTailer& transcriptTailer() const;
    TranscriptDelta& transcriptDelta();
    const TranscriptDelta& transcriptDelta() const;
    // Persistence
    ModelBackfill& modelBackfill();
    const ModelBackfill& modelBackfill() const;
    SubagentFolding& subagentFolding();
    const SubagentFolding& subagentFolding() const;
    ProviderTitles& providerTitles();
    const ProviderTitles& providerTitles() const;
    Restore& restore();
    const Restore& restore() const;
    // Processes
    ProcessLookup& processLookup();
    const ProcessLookup& processLookup() const;
    // Terminal titles and herdr
    TerminalTabTitles& terminalTabTitles();
    const TerminalTabTitles& terminalTabTitles() const;
    HerdrWitness& herdrWitness();
    const HerdrWitness& herdrWitness() const;

    // ===== State and lifecycle (AppState.cpp, AppState+Persistence.cpp) =====

    static constexpr std::size_t maxRecentHookEvents = DiagnosticHookEvent::maxRecentHookEvents;
    static constexpr int saveDebounceMilliseconds = 2000;
    static constexpr int saveCeilingMilliseconds = 5000;

    // `statusClock` is the engine's and the store's now; `doneRecordLog` is kept only while the
    // private done record is switched on. Starts nothing.
    explicit AppState(std::function<TimePoint()> statusClock = [] { return WallClock::now(); },
                      std::shared_ptr<DoneRecordLog> doneRecordLog = nullptr,
                      std::shared_ptr<UserDefaults> organizationDefaults = nullptr, QObject* parent = nullptr);
    ~AppState() override;
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

private:
    // First of the store's own members, so every later one may use the components and they outlive it.
    std::unique_ptr<StoreComponents> components;

public:

    // Launch: the cleanup heartbeat, the saved cards and the discovery work.
    void startSessionDiscovery();
    // Quit: stops the store's own timers and watchers; a pending save is dropped (the app saves
    // at quit itself).
    void stopSessionDiscovery();
    // Saves the cards and drafts 2 s after the last call, and within 5 s of the first call that
    // found no save waiting.
    void scheduleSave();
    // The save the debounce ends in, also run by the app at quit.
    void saveNow();
    // One tick of the 3-second cleanup heartbeat (AppState+Cleanup.cpp): the status clock's
    // time-driven changes, the liveness work's sweeps, archive retention, the pending tool uses,
    // then one derived refresh.
    void cleanupIdleSessions();

    // The shared state's reads and writes are in AppStateSharedState.h.
    SessionListModel* sessionList() const { return sessionListModel.get(); }

    // The process test the group-close guard uses; by default, whether the pid is alive.
    std::function<bool(std::int32_t pid)> groupCloseProcessIsAlive;

    // ===== Side effects (AppState+Effects.cpp) =====

    bool isHiddenCard(const std::string& sessionId) const;
    // The same of the card in hand (`card` is the store's own entry for `sessionId`).
    bool isHiddenCard(const std::string& sessionId, const SessionSnapshot& card) const;

private:
    std::unique_ptr<CodexCLIQuestionsHost> makeCodexCLIQuestionsHost();
    std::unique_ptr<CodexCLIQuestionsHost> codexCLIQuestionsHost;
    std::unique_ptr<CodexCLIQuestionsController> codexCLIQuestions;

public:
    // Codex CLI questions answered from the panel (Codex/AppState+CodexCLIQuestions.cpp): makes the
    // controller on the first call, points `codexCLIQuestionsController` at it and follows the
    // switch every time.
    CodexCLIQuestionsController& startCodexCLIQuestions();
    Q_SIGNAL void codexCLIQuestionsStarted();
    // The controller's questions or their answers' standing moved.
    Q_SIGNAL void codexCLIQuestionsChanged();
    void startCodexAppServerWatcher();
    void disarmCodexAppServerWatcher(StatusRemovalReason reason);
    void removeCodexAppServerEnablementObserver();
    bool chatGPTAppQuitKeepsCard(const std::string& sessionId) const;
    void restChatGPTAppCardPastItsQuit(const std::string& sessionId);
    static std::vector<std::string> codexAppServerExecutableCandidates(const std::string& inBundle,
                                                                       const CodexAppFileManager& fileManager);
    static bool codexAppOwnsCard(const SessionSnapshot& card);
    // Whether the card's wait is answered in the desktop app.
    bool codexWaitIsAnsweredInChatGPT(const std::string& sessionId) const;
    // Whether a Codex CLI question's card says that answering here lets Codex go on in the background.
    bool codexQuestionOffersBackgroundNote(const std::string& promptId) const;
    Q_INVOKABLE void runShortcutTest();
    // The name the card shows for the session; none for a missing session, or for one whose card
    // would read only the fallback title and that has no working folder.
    std::optional<std::string> resolvedSessionName(const std::string& sessionId) const;
    // Whether Cursor runs every command without asking; read once per card.
    std::function<bool()> detectCursorYoloMode;

    // ===== Card revisions and the pill's pinned facts (TorvelCore/Session/CardRevisions.h, Store/Rotation/PinnedPillFacts.h) =====

    // Moves whenever the card may have changed; `sessions()` moves every card's.
    std::uint64_t cardRevision(const std::string& sessionId) const { return cardRevisions.of(sessionId); }
    CardRevisions cardRevisions;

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
    // The component holds the chat cards, the store reads, the Cowork cards, the window observer
    // and the blind notice; these members are the store's names for its work (ClaudeApp/AppState+*.cpp).
    ClaudeApp& claudeApp() { return *claudeAppComponent; }
    const ClaudeApp& claudeApp() const { return *claudeAppComponent; }
    // App signals (AppState+AppSignals.cpp).
    void noteAppTurnEnded(const std::string& sessionId, AgentActivity before);
    static bool appTurnEndEarnsCompletion(AgentActivity before, const SessionSnapshot& after);
    void startHostAppTerminationWatch();
    void handleHostAppTerminated(const std::string& bundleId);
    // Desktop chats (AppState+Claudechat.cpp, AppState+ClaudechatRemoval.cpp).
    void integrateClaudechatPresence();
    bool claudeStoreSignedOut() const;
    const std::map<std::string, PromptKind>& claudechatKnownNotShown() const;
    void noteClaudechatConversationRemoved(const std::string& sessionId);
    // Cowork (AppState+CoworkAudit.cpp, AppState+CoworkCloud.cpp).
    int integrateCoworkAuditSessions(bool vmOpen);
    void integrateCoworkCloudTasks(TimePoint now);
    // The Claude window (AppState+ClaudechatWindow.cpp).
    void reconcileClaudeWindowObserver(TimePoint now);
    void applyClaudeWindowReport(const ClaudeWindowReport& report, TimePoint now);
    ClaudeWindowAppFacts claudeWindowAppFacts(TimePoint now) const;
    std::optional<std::string> claudechatPermissionAnswerHintKey(const std::string& sessionId) const;
    void shutdownClaudeWindowObserver();
    // The notice that the desktop app's chat store cannot be read (AppState+ClaudeBlindNotice.cpp).
    Q_PROPERTY(bool claudeBlindNoticeShown READ claudeBlindNoticeShown NOTIFY claudeBlindNoticeShownChanged)
    Q_PROPERTY(bool claudeBlindNoticeDismissed READ claudeBlindNoticeDismissed NOTIFY claudeBlindNoticeDismissedChanged)
    Q_SIGNAL void claudeBlindNoticeShownChanged();
    Q_SIGNAL void claudeBlindNoticeDismissedChanged();
    bool claudeBlindNoticeShown() const;
    bool claudeBlindNoticeDismissed() const;
    void refreshClaudeBlindNotice(bool claudeRunning, bool chatsOn, bool coworkOn);
    Q_INVOKABLE void dismissClaudeBlindNotice();

private:
    std::unique_ptr<ClaudeAppHost> claudeAppHost;
    std::unique_ptr<ClaudeApp> claudeAppComponent;

public:
    // ===== Usage (Usage/) =====
    // The component holds the cards' accounts, the usage readings and the asks; these members are
    // the store's names for its work (Usage/AppState+*.cpp).
    UsageState& usage() { return *usageComponent; }
    const UsageState& usage() const { return *usageComponent; }
    // Session accounts (Usage/AppState+AccountTag.cpp).
    void maybeResolveAccount(const std::string& forSession);
    std::optional<AccountTagIdentity> shownAccount(const std::string& forSession) const;
    std::optional<AccountTagWords> accountTagWords(const std::string& forSession) const;
    std::optional<std::string> environmentLabel(const std::string& forSession) const;
    Sessions usageFoldSessions() const;
    static std::map<std::string, std::string> accountEmailMap(const Sessions& sessions);
    static std::map<std::string, TimePoint> sessionActivityMap(const Sessions& sessions);
    static std::optional<TimePoint> transcriptLastWrite(const std::string& path);
    // Accounts and selection (Usage/AppState+UsageAccounts.cpp).
    void setUsageAccount(const std::string& id, bool selected);
    void setUsageMain(const std::optional<std::string>& id);
    void forgetUsageAccount(const std::string& id);
    void initializeUsageSelectionIfNeeded(TimePoint now);
    void updateUsageSelection(const UsageSelection& selection);
    void usageLoginNoticesSurfaceChanged(bool expanded);
    // The fold's landing (Usage/AppState+UsageFold.cpp).
    void landUsageFold(const AccountUsageReader::Fold& fold, const std::vector<AccountUsageReader::DirSignals>& signals);
    // The readings (Usage/AppState+UsageRefresh.cpp).
    void refreshClaudeUsageIfStale();
    void refreshLimitsIfDue(bool force);
    void updateLimitsTimer();
    bool usageAskVisible() const;
    // The asks (Usage/AppState+UsageAsk.cpp).
    void askNextIdleEnvironmentIfDue();
    // Every Codex home's signals; off the main thread (Usage/AppState+CodexUsage.cpp).
    static std::vector<AccountUsageReader::DirSignals> codexSignals(TimePoint now);

private:
    std::unique_ptr<UsageStateHost> usageHost;
    std::unique_ptr<UsageState> usageComponent;

public:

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

public:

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
    // ----- topic signals (AppState.cpp)
    void connectTopicSignals();

    // ----- the list and the save debounce (AppState.cpp, AppState+Persistence.cpp)
    std::unique_ptr<SessionListModel> sessionListModel;
    std::unique_ptr<QTimer> saveTimer;
    SaveDebounce saveDebounce{saveDebounceMilliseconds / 1000.0, saveCeilingMilliseconds / 1000.0};
    // When the waiting save is due, on the steady clock in seconds; the timer may be set earlier.
    double saveDueAt = 0;
    void armSaveTimer(double now);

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
};

} // namespace torvel
