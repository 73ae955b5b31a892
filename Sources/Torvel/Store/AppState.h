#pragma once

// The store's topics.
// -- asks
//
// -- transcripts and Claude Code
#include "Torvel/Claude/AppStateClaudeChildFolds.h"
//
// -- cards
//
// -- completion, popovers, records and done
//
// -- organisation, git facts and persistence
//
// -- liveness and discovery
//
// -- terminal titles and herdr
#include "Torvel/Herdr/AppStateHerdrWitness.h"
#include "Torvel/Terminal/AppStateTerminalTabTitles.h"
//

#include "Torvel/AppIntents/AppShortcuts.h"
#include "Torvel/Claude/ClaudeAgentListCensus.h"
#include "Torvel/Claude/ClaudeCensusHeadless.h"
#include "Torvel/Claude/ClaudeChildProcessFacts.h"
#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "Torvel/Chrome/LimitNoticePlan.h"
#include "Torvel/Codex/CodexAlwaysAllowRules.h"
#include "Torvel/Codex/CodexAppAsk.h"
#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "Torvel/Codex/CodexHookTrust.h"
#include "Torvel/Codex/CodexIntegration.h"
#include "Torvel/Creatures/CreatureCast.h"
#include "Torvel/HookServer/DiagnosticHookEvent.h"
#include "Torvel/Done/DoneObservers.h"
#include "Torvel/Done/JustDoneMoments.h"
#include "TorvelCore/Git/GitBranchInfo.h"
#include "Torvel/Git/GitFactsReader.h"
#include "Torvel/Store/GitFacts/GitProbes.h"
#include "Torvel/HookServer/HookIntake.h"
#include "TorvelCore/AccountUsage/AccountTagWords.h"
#include "TorvelCore/Liveness/ArchiveUndoStack.h"
#include "TorvelCore/Liveness/ArchivedRow.h"
#include "TorvelCore/Organization/Presentation/IdlePanelReason.h"
#include "TorvelCore/Organization/Tabs/PanelTab.h"
#include "TorvelCore/Organization/Tabs/TabMembership.h"
#include "TorvelCore/Session/SessionNameClaimant.h"
#include "TorvelCore/Session/SessionNameRecord.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/Status/Done/DoneOriginRecord.h"
#include "TorvelCore/Status/Done/NeedsYouMoveLedger.h"
#include "TorvelCore/Status/Progress/ProgressOriginRecord.h"
#include "TorvelCore/Panel/PillDisplay.h"
#include "Torvel/Store/AssignObserved.h"
#include "Torvel/Store/Completion/CompletionQueue.h"
#include "Torvel/Herdr/HerdrTabs.h"
#include "Torvel/Herdr/HerdrRosters.h"
#include "Torvel/Herdr/HerdrWitness.h"
#include "TorvelCore/Herdr/WitnessJoinRefresh.h"
#include "TorvelCore/Codex/CodexPaneSeat.h"
#include "TorvelCore/Jump/DaemonCodexJumpContext.h"
#include "TorvelCore/Session/SessionNameStore.h"
#include "Torvel/Terminal/TerminalTabTitleRefresher.h"
#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Store/IslandSurface.h"
#include "Torvel/Store/Popovers/PopoverHolds.h"
#include "Torvel/Store/Records/HoverGateRecords.h"
#include "Torvel/Store/Records/JumpRecords.h"
#include "Torvel/Store/Revisions/CardRevisions.h"
#include "Torvel/Store/Rotation/IslandRotation.h"
#include "Torvel/Store/Rotation/PinnedPillFacts.h"
#include "TorvelCore/Jump/JumpOutcome.h"
#include "Torvel/Persistence/ModelReaders.h"
#include "Torvel/Persistence/PersistedSession.h"
#include "Torvel/Organization/PanelOrganization.h"
#include "Torvel/Claude/ClaudeDesktopStoreRead.h"
#include "Torvel/Herdr/HerdrWorkspaceFeed.h"
#include "TorvelCore/Organization/Document/OrganizationEnvelope.h"
#include "TorvelCore/Organization/Projects/PanelOrganizationInventory.h"
#include "TorvelCore/Organization/Projects/PanelProjectQuery.h"
#include "TorvelCore/Organization/Projects/ProjectIdentityRead.h"
#include "TorvelCore/Process/ProcessIdentity.h"
#include "Torvel/Persistence/PromptDraftStore.h"
#include "Torvel/Persistence/ProviderTitles.h"
#include "Torvel/Process/ProcessLookup.h"
#include "Torvel/Jump/QuestionJumpDestination.h"
#include "Torvel/Done/Reminders.h"
#include "Torvel/Done/RemindersHost.h"
#include "Torvel/Jump/JumpPresenter.h"
#include "Torvel/Approvals/ResolutionCenterFeed.h"
#include "Torvel/Discovery/SessionDiscovery.h"
#include "Torvel/Discovery/DiscoveryScanner.h"
#include "Torvel/Discovery/CoworkPresenceCard.h"
#include "Torvel/Codex/CodexSubagentSync.h"
#include "Torvel/Discovery/ProjectsWatcher.h"
#include "Torvel/Codex/CodexArchiveWithdrawals.h"
#include "Torvel/Store/SessionListModel.h"
#include "Torvel/Liveness/SessionLiveness.h"
#include "Torvel/Liveness/StoreLiveness.h"
#include "TorvelCore/Liveness/CodexTurnEnd.h"
#include "TorvelCore/Liveness/VisibilityPlacement.h"
#include "Torvel/Done/EngagedCards.h"
#include "Torvel/Done/SettleSounds.h"
#include "Torvel/Done/SoundPlayer.h"
#include "TorvelCore/Status/Driver/StatusDriver.h"
#include "Torvel/Transcripts/CodexQuestionApplication.h"
#include "TorvelCore/Codex/CodexAsyncQuestionSignal.h"
#include "TorvelCore/Codex/CodexPermissionAskSignal.h"
#include "TorvelCore/Codex/CodexPermissionAskState.h"
#include "TorvelCore/Codex/CodexQuestionLifecycleEvent.h"
#include "TorvelCore/Codex/CodexQuestionSignal.h"
#include "TorvelCore/Transcripts/ConversationTurnStatus.h"
#include "TorvelCore/Transcripts/CursorQuestionSignal.h"
#include "TorvelCore/NeedsYouShortcut/NeedsYouShortcutLedger.h"
#include "TorvelCore/Status/Done/TranscriptOriginWindow.h"
#include "Torvel/Analytics/UsageStatistics.h"
#include "Torvel/Usage/UsageState.h"
#include "TorvelCore/Support/SaveDebounce.h"
#include "TorvelCore/Support/UUID.h"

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
#include <vector>

namespace torvel {

class PanelArrangement;
class PanelProjectRuntime;
class JSONLTailer;
class SerialQueue;
struct ConversationTailDelta;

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
// Topics live in files named `AppState+Topic.cpp`; the sections below follow them.
class AppState : public QObject,
                 public StatusDriver,
                 // The topics, each declared in its own header (StoreTopic.h says how they reach the store).
                 // -- asks
                 //
                 // -- transcripts and Claude Code
                 public AppStateClaudeChildFolds,
                 //
                 // -- cards
                 //
                 // -- completion, popovers, records and done
                 //
                 // -- organisation, git facts and persistence
                 //
                 // -- liveness and discovery
                 //
                 // -- terminal titles and herdr
                 public AppStateHerdrWitness,
                 public AppStateTerminalTabTitles,
                 //
                 public HookIntake {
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
    Q_PROPERTY(bool glanceCompletionActive READ glanceCompletionActive NOTIFY glanceCompletionActiveChanged)
    Q_PROPERTY(QString status READ statusForViews NOTIFY statusChanged)
    Q_PROPERTY(QString primarySource READ primarySourceForViews NOTIFY primarySourceChanged)
    Q_PROPERTY(int activeSessionCount READ activeSessionCountForViews NOTIFY activeSessionCountChanged)
    Q_PROPERTY(int totalSessionCount READ totalSessionCountForViews NOTIFY totalSessionCountChanged)
    Q_PROPERTY(bool firedReminderStands READ firedReminderStands NOTIFY firedReminderStandsChanged)
    Q_PROPERTY(QStringList focusFinishingSessionIds READ focusFinishingSessionIdsForViews NOTIFY
                   focusFinishingSessionIdsChanged)
    Q_PROPERTY(QString rotatingSessionId READ rotatingSessionIdForViews NOTIFY rotatingSessionIdChanged)
    Q_PROPERTY(int pillClockTick READ pillClockTick NOTIFY pillClockTickChanged)

public:
    using Sessions = std::map<std::string, SessionSnapshot>;

    // ===== State and lifecycle (AppState.cpp, AppState+Persistence.cpp) =====

    static constexpr std::size_t maxRecentJumpOutcomes = JumpRecords::maxRecentOutcomes;
    static constexpr std::size_t maxRecentHoverGates = HoverGateRecords::maxRecent;
    static constexpr std::size_t maxRecentHookEvents = DiagnosticHookEvent::maxRecentHookEvents;
    static constexpr int saveDebounceMilliseconds = 2000;
    static constexpr int saveCeilingMilliseconds = 5000;
    static constexpr int cleanupIntervalMilliseconds = 3000;

    // `statusClock` is the engine's and the store's now; `doneRecordLog` is kept only while the
    // private done record is switched on. Starts nothing.
    explicit AppState(std::function<TimePoint()> statusClock = [] { return WallClock::now(); },
                      std::shared_ptr<DoneRecordLog> doneRecordLog = nullptr,
                      std::shared_ptr<UserDefaults> organizationDefaults = nullptr, QObject* parent = nullptr);
    ~AppState() override;
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // Launch: the cleanup heartbeat, the saved cards and the discovery work.
    void startSessionDiscovery();
    // Quit: stops the store's own timers and watchers; a pending save is dropped (the app saves
    // at quit itself).
    void stopSessionDiscovery();
    // One tick of the 3-second cleanup heartbeat: the status clock's time-driven changes, the
    // liveness work's sweeps, archive retention, the pending tool uses, then one derived refresh.
    void cleanupIdleSessions();
    // Removes archived cards older than "archiveRetentionHours" (168 unless set; 0 or less keeps
    // them for ever); a card with a reminder stays.
    void sweepExpiredArchives(TimePoint now);
    // Saves the cards and drafts 2 s after the last call, and within 5 s of the first call that
    // found no save waiting.
    void scheduleSave();
    // The save the debounce ends in, also run by the app at quit.
    void saveNow();

    // Read-only views of the observed collections; reading never announces.
    const Sessions& sessionMap() const { return sessionStore; }
    const std::vector<PermissionRequest>& permissions() const { return permissionStore; }
    const std::vector<QuestionRequest>& questions() const { return questionStore; }
    // Replaces the card map as one assignment.
    void setSessions(Sessions sessions);

    SessionListModel* sessionList() const { return sessionListModel.get(); }
    int permissionQueueLength() const { return static_cast<int>(permissionStore.size()); }
    int questionQueueLength() const { return static_cast<int>(questionStore.size()); }

    const std::optional<std::string>& activeSessionId() const { return activeSessionIdValue; }
    void setActiveSessionId(std::optional<std::string> sessionId);
    const std::optional<std::string>& engagedPromptId() const { return engagedPromptIdValue; }
    void setEngagedPromptId(std::optional<std::string> promptId);
    // A question the question card shows when its session has no question of its own; the store
    // only keeps it.
    const std::optional<QuestionPayload>& previewQuestionPayload() const { return previewQuestionPayloadValue; }
    void setPreviewQuestionPayload(std::optional<QuestionPayload> payload);
    const IslandSurface& surface() const { return surfaceValue; }
    // Runs the surface's change handling after every assignment, also of an equal value.
    void setSurface(IslandSurface surface);
    const std::set<std::string>& dismissedPermissionSessionIds() const { return dismissedPermissionSessionIdsValue; }
    void setDismissedPermissionSessionIds(std::set<std::string> ids);
    const std::set<std::string>& dismissedQuestionPromptIds() const { return dismissedQuestionPromptIdsValue; }
    void setDismissedQuestionPromptIds(std::set<std::string> ids);
    const std::vector<std::string>& completionQueue() const { return completions.queue(); }
    void setCompletionQueue(std::vector<std::string> queue) { completions.setQueue(std::move(queue)); }
    bool glanceCompletionActive() const { return completions.glanceActive(); }

    PromptDraftStore& promptDrafts() { return promptDraftStore; }
    const std::set<std::string>& deferredQuestionPromptIds() const { return deferredQuestionPromptIdsValue; }

    // Per-card side records that the topics keep; `driverSessionRemoved` forgets them.
    std::map<std::string, std::string> attachedTranscriptPaths;
    std::map<std::string, TimePoint> modelReadRetryAt;

    // The process test the group-close guard uses; by default, whether the pid is alive.
    std::function<bool(std::int32_t pid)> groupCloseProcessIsAlive;

    // ===== Restore at start (Persistence/AppState+Restore.cpp) =====

    // A saved card idle longer than this comes back only when something else keeps it.
    static constexpr double restoreIdleCutoffSeconds = 1800;
    // Brings back the saved cards that should return, then saves the whole map over the file.
    // Once per launch, from discovery start, on the main thread.
    void restoreSessions(const std::vector<PersistedSession>& persisted);
    static bool shouldRestore(const PersistedSession& record, TimePoint idleCutoff);
    static void applyPersistedParked(const PersistedSession& record, SessionSnapshot& to);
    static void applyPersistedArchivedAppTitle(const PersistedSession& record, SessionSnapshot& to);
    static void applyPersistedAccount(const PersistedSession& record, SessionSnapshot& to);
    // A Codex card with no terminal witness of its own may take one from its process's ancestors.
    static bool canTakeInheritedEnvironment(const SessionSnapshot& session);
    bool stampCodexAppBundleFromOwningProcess(SessionSnapshot& on) const;
    bool stampInheritedEnvironmentFromAncestors(SessionSnapshot& on) const;
    // Merges each restored Codex desktop-app card into the restored card of its thread.
    void reconcileRestoredCodexAppCards();
    // Codex cards restored on trial, with when; the liveness work settles them.
    std::map<std::string, TimePoint> codexTentativeRestores;

    // ===== Status-driver conformance (AppState+StatusDriver.cpp) =====

    using StatusDriver::answerQuestion;
    using StatusDriver::findSessionId;

    Sessions& sessions() override;
    std::vector<PermissionRequest>& permissionQueue() override;
    std::vector<QuestionRequest>& questionQueue() override;
    std::map<std::string, PreToolUseRecord>& pendingToolUses() override { return pendingToolUseStore; }
    const StatusEngine& statusEngine() const override { return engine; }
    GroupCloseGuard& groupCloseGuard() override { return groupCloseGuardValue; }
    DoneRecordLog* doneRecordLog() override { return doneRecordLogValue.get(); }

    void handleEvent(const HookEvent& event) override;
    void driverPromptEnded(const std::string& promptId) override;
    std::optional<TailErrorRecord> transcriptTailError(const std::string& atPath) override;
    std::optional<HookEvent> hostAdoptedEvent(const HookEvent& event) override;
    bool codexRolloutIsInternal(const std::string& atPath) override;
    std::optional<std::string> codexRolloutOriginator(const std::string& atPath) override;
    bool isPromptEngaged(const std::string& promptId) override;
    bool driverProcessIsAlive(std::int32_t pid) override;
    bool canPersistCodexAlwaysAllowRule(const HookEvent& event) override;
    bool persistCodexAlwaysAllowRule(const HookEvent& event) override;
    void answerPermission(const PermissionRequest& permission, const std::string& body) override;
    void answerQuestion(const QuestionRequest& question, const std::string& body) override;
    void resolveCodexAppServerQuestion(const QuestionRequest& question,
                                       const std::optional<QuestionResolution::Answers>& answers) override;
    void codexCLISubmit(const QuestionResolution::Answers& answers, const std::string& promptId) override;
    void codexCLIReturnToCodex(const std::string& promptId) override;
    void codexCLIAbandon(const std::string& promptId) override;
    void driverMonitorSession(const std::string& sessionId) override;
    void driverWithdrawStandaloneCodexSubagentCard(const HookEvent& forEvent, const std::string& parentKey) override;
    void repairProviderIdentityIfContradicted(const HookEvent& event) override;
    void driverHumanPromptArrived(const std::string& sessionId) override;
    void driverEventReduced(const HookEvent& event, const std::string& sessionId, const std::string& normalizedName,
                            const std::optional<std::string>& cwdBeforeReduce) override;
    void driverEventWillRunEffects(const HookEvent& event, const std::string& sessionId) override;
    void driverEventLanded(const HookEvent& event, const std::string& sessionId, bool cardMintedByThisEvent) override;
    void driverEventDone(const HookEvent& event, const std::string& sessionId,
                         const std::string& normalizedName) override;
    void driverRepointActiveSession(const std::string& ifItWas) override;
    void clearPromptEngagement(const std::string& promptId) override;
    void driverCarryForeignAsks(const std::string& offLeavingCard) override;
    void driverSessionRemoved(const std::string& sessionId) override;
    void driverShowNextPending() override;
    void driverRefresh() override;

    // ===== Side effects (AppState+Effects.cpp) =====

    void executeEffect(const SideEffect& effect, const std::string& sessionId) override;
    bool isHiddenCard(const std::string& sessionId) const;

    // ===== Ask bookkeeping and log handles (AppState+AskBookkeeping.cpp) =====

    void abandonQuestion(const QuestionRequest& question, const std::string& sessionId,
                         const std::string& reason) override;
    void driverFirstAskQueued(PromptKind kind, const std::string& sessionId, const HookEvent& event) override;
    void driverPermissionHeadLeft() override;
    void driverPermissionsDrained(const std::string& forSession) override;
    void driverLog(const std::string& text, StatusDriverLogCategory category) override;

    // ===== Store services (the path rules they share in PathComponents.h) =====

    // Each outside service has its stand-in until its subsystem exists; tests replace slots.
    SoundPlayer soundPlayer = SoundPlayer::shared();
    SessionLiveness liveness = SessionLiveness::standIn();
    SessionDiscovery discovery = SessionDiscovery::standIn();
    CodexIntegration codex = CodexIntegration::standIn();
    UsageState usage = UsageState::standIn();

private:
    std::unique_ptr<RemindersHost> makeRemindersHost();
    ProviderTitles::Host providerTitlesHost();
    std::unique_ptr<RemindersHost> remindersHost = makeRemindersHost();

public:
    Reminders reminders{*remindersHost};
    ProviderTitles providerTitles = ProviderTitles::reading(providerTitlesHost());
    CodexAlwaysAllowRules codexAlwaysAllowRules = CodexAlwaysAllowRules::standIn();
    CodexHookTrust codexHookTrust = CodexHookTrust::standIn();
    // Absent until the Codex integration makes it.
    CodexCLIQuestionsController* codexCLIQuestionsController = nullptr;
    // Whether Cursor runs every command without asking; read once per card.
    std::function<bool()> detectCursorYoloMode;

    // ===== Ask intake (AppState+AskIntake.cpp) =====

    void handlePermissionRequest(const HookEvent& event, const std::string& promptId,
                                 ReplySlot continuation) override;
    void handleQuestion(const HookEvent& event, const std::string& promptId, ReplySlot continuation) override;
    void handleAskUserQuestion(const HookEvent& event, const std::string& promptId, ReplySlot continuation) override;
    Q_INVOKABLE void dismissPermissionPrompt();
    std::string peerDisconnectSessionId(const HookEvent& event) override;
    void handlePeerDisconnect(const std::string& sessionId, const std::string& promptId) override;
    void handlePeerDisconnects(const std::vector<std::pair<std::string, std::string>>& asks) override;
    std::vector<DiagnosticHookEvent>& recentHookEvents() override { return recentHookEventRing; }
    std::set<std::string> sessionKeys() const override;
    std::optional<std::string> findSessionId(const std::optional<std::string>& forSource, std::int64_t ppid,
                                             const std::optional<std::string>& excluding,
                                             bool requireActive) override;
    std::optional<std::string> findSessionIdForProvider(const std::string& providerSessionId) override;
    std::optional<CodexRolloutMeta> codexRolloutMeta(const std::string& path) override;
    bool isManagedCodexDaemon(std::int32_t pid) override;
    void noteCodexHookTraffic(const std::string& eventName) override;
    // Cards this recent count for the lookup by source and parent process.
    static constexpr double processLookupRecency = 300;

    // ===== Pending-ask presentation (AppState+PendingAsks.cpp) =====

    using TerminalProbe = torvel::TerminalProbe;

    bool showNextPending(const TerminalProbe& isTerminalFrontmost);
    bool showNextPending() { return showNextPending(terminalFrontmostProbe); }
    std::optional<std::string> visiblePromptId(const IslandSurface& on) const;
    std::optional<std::size_t> nextVisiblePermissionIndex() const;
    std::optional<std::size_t> nextVisibleQuestionIndex() const;
    std::optional<QuestionRequest> visibleQuestion(const std::string& forSession) const;
    std::optional<PermissionRequest> shownPermissionRequest(const IslandSurface& on) const;
    bool mayOpenSurface(const IslandSurface& replacing) const;
    void markPromptEngaged(const std::string& promptId);
    void bindDraftKey(const std::string& promptId, const std::string& sessionKey, PromptKind kind,
                      const HookEvent& event, const std::vector<std::string>& questionTexts, bool isSecret,
                      const std::optional<std::string>& nativeDiscriminator) override;
    void driverQuestionDismissed(bool dismissed, const std::string& promptId) override;
    void driverSessionLeavingSurface(const std::string& sessionId) override;

    // ===== Surface rules and deferred questions (AppState+SurfaceRules.cpp) =====

    bool shouldAutoOpenPendingSurface(const std::string& forSession, const TerminalProbe& isTerminalFrontmost) const;
    bool shouldAutoOpenQuestionSurface(const std::string& forSession) const;
    bool questionMayOpen(const std::optional<std::string>& promptId, bool gate);
    void pruneDeferredQuestions();
    void openPromptSurface(IslandSurface surface);

    // ===== Question jump destination (AppState+QuestionJumpDestination.cpp) =====

    std::optional<QuestionJumpDestination> questionJumpDestination(const std::string& forSession) const;
    void collapseAskSurfaceAfterJump(const std::string& promptId);

    // ===== Ask card name (AppState+QuestionBarName.cpp) =====

    std::optional<std::string> questionBarName(const std::string& forSession) const;
    // The herdr pane name remembered per card; the herdr roster writes it.
    const std::map<std::string, std::string>& sessionPaneNames() const { return paneNames; }
    void setSessionPaneNames(std::map<std::string, std::string> names);

    // ===== Transcripts (Transcripts/AppState+TranscriptTailer.cpp, +TranscriptDelta.cpp,
    // +TranscriptQuestions.cpp) =====

    static constexpr std::size_t transcriptErrorTailBytes = 65536;
    static constexpr std::size_t transcriptQuestionTailBytes = 131072;
    // Questions found in a transcript modified longer ago than this are not raised at attach.
    static constexpr double transcriptSeedMaxAge = 1800;

    struct CodexTailQuestionFacts {
        std::optional<CodexQuestionLifecycleEvent> blockingQuestion;  // a pending event
        std::vector<CodexAsyncQuestionSignal> openAsyncQuestions;     // asked, oldest first
    };

    // The one tailer, made on first use; its deltas reach `applyTranscriptDelta` on the main thread.
    JSONLTailer& transcriptTailer();
    // Follows the card's transcript once its path is known and readable, catching the card up
    // with what the transcript already shows; returns at once while it follows that path.
    void attachTranscriptTailerIfNeeded(const std::string& sessionId);
    void applyTranscriptDelta(const ConversationTailDelta& delta);
    static std::optional<TailErrorRecord> transcriptTailError(const std::string& path, std::size_t maxBytes);
    static std::optional<Bytes> readTranscriptTailData(const std::string& path, std::size_t maxBytes);

    static CodexQuestionApplication applyCodexQuestionSignal(const CodexQuestionSignal& signal, SessionSnapshot& card,
                                                             const std::string& sessionId,
                                                             const std::optional<std::string>& transcriptPath,
                                                             const StatusEngine& engine);
    CodexQuestionApplication applyCodexAsyncQuestionSignal(const CodexAsyncQuestionSignal& signal, SessionSnapshot& card,
                                                           const std::string& sessionId,
                                                           const std::optional<std::string>& transcriptPath);
    CodexQuestionApplication applyCodexPermissionAskSignal(const CodexPermissionAskSignal& signal,
                                                           const std::optional<CodexPermissionAskState>& state,
                                                           SessionSnapshot& card, const std::string& sessionId,
                                                           const std::optional<std::string>& transcriptPath);
    void syncCodexAppAskHeader(SessionSnapshot& card, const std::string& sessionId);
    static std::string codexPermissionAskLine(const std::vector<CodexPermissionKind>& kinds);
    static std::optional<CodexTailQuestionFacts> latestCodexTailQuestionFacts(const std::string& path);
    static std::optional<std::pair<ConversationTurnStatus, bool>> latestCodexTurnEnd(const std::string& path);
    static CodexQuestionApplication applyCursorQuestionSignal(const CursorQuestionSignal& signal, SessionSnapshot& card,
                                                              const std::string& sessionId,
                                                              const std::optional<std::string>& transcriptPath,
                                                              const StatusEngine& engine);
    static std::optional<CursorQuestionSignal> latestCursorTailQuestion(const std::string& path);
    // Plays the question sound for a fresh Codex question or permission ask; tests replace it.
    static std::function<void()> playCodexQuestionSound;

    // The needs-you shortcut's ledger: an ask that already stood when the store learnt of it
    // never starts the shortcut.
    NeedsYouShortcutLedger shortcutLedger;
    // A desktop app's ask just opened on the card: opens the panel on the session list when the
    // pending-ask rules allow it (ClaudeApp/AppState+AppAskAutoOpen.cpp).
    void autoOpenForAppAsk(const std::string& sessionId, PromptKind kind, const TerminalProbe& isTerminalFrontmost);
    // The subagent progress intake (Claude/AppState+SubagentProgress.cpp): a transcript read's
    // origin window for its own card, and child progress records for their parent card.
    void ingestProgressWindow(const TranscriptOriginWindow& window, const std::string& sessionId);
    void ingestProgressRecords(const std::vector<ProgressOriginRecord>& records, const std::string& parentID);

private:
    static bool passesCodexRolloutGuard(const SessionSnapshot& card, const std::optional<std::string>& transcriptPath);
    CodexQuestionApplication raiseCodexAppAsk(const CodexAppAsk& ask, SessionSnapshot& card, const std::string& sessionId,
                                              const std::optional<std::string>& transcriptPath);
    CodexQuestionApplication lowerCodexAppAsks(CodexAppAsk::Channel channel,
                                               const std::optional<std::set<std::string>>& named, bool humanAnswered,
                                               SessionSnapshot& card, const std::string& sessionId);
    void applyClaudeTranscriptInterrupt(const std::string& sessionId, const ClaudeTranscriptInterrupt& interrupt);
    std::shared_ptr<SerialQueue> transcriptTailerQueue;
    std::shared_ptr<JSONLTailer> transcriptTailerInstance;

public:
    // ===== Carried asks (AppState+CarriedAsks.cpp) =====

    // The open asks of Codex desktop-app rollouts per card, oldest first; no empty list is kept.
    std::map<std::string, std::vector<CodexAppAsk>> codexAppAsks;

    bool holdsHeldAsks(const std::string& sessionId) const;
    bool showsCodexAppAsk(const std::string& sessionId) const;
    bool carryHeldAsksBeforeWithdrawal(const std::string& from, const std::optional<std::string>& to,
                                       const std::optional<std::string>& agentId);
    void transferUnseenFailure(const std::string& from, const std::string& to);
    void acknowledgeFailureBeforeHiding(const std::string& sessionId);

    // ===== Process lookup =====

    // The lookups themselves are free functions (ProcessLookup.h).
    using ProcessIds = torvel::ProcessIds;

    // Replaceable lookups that other store rules call like functions.
    std::function<std::optional<std::int32_t>(std::int32_t pid)> processParentOf = defaultProcessParentOf();
    std::function<std::optional<std::string>(std::int32_t pid)> processExecutablePath = defaultProcessExecutablePath();

    // ===== Model backfill (AppState+ModelBackfill.cpp) =====

    static constexpr double modelReadRetrySeconds = 5;

    void backfillModelIfNeeded(const std::string& sessionId);
    // Readers of the agents' own files, replaceable for tests.
    ModelReaders modelReaders = ModelReaders::live();

private:
    std::optional<std::string> readModelForSession(const std::string& sessionId, const SessionSnapshot& session) const;

public:
    // ===== Remote removal (AppState+RemoteRemoval.cpp) =====

    void removeRemoteSessions(const std::string& hostId);
    std::function<void(const std::string& hostId)> remoteDisconnectHandler();

    // ===== Settle, turn and failure sounds (Done/SettleSounds.h) =====

    SettleSounds settleSounds{settleSoundsHost()};

private:
    SettleSounds::Host settleSoundsHost();

public:
    // ===== Derived state (AppState+DerivedState.cpp) =====

    Q_PROPERTY(bool limitFilterActive READ limitFilterActive NOTIFY limitFilterActiveChanged)
    Q_PROPERTY(QString idlePanelReason READ idlePanelReasonForViews NOTIFY idlePanelReasonChanged)
    Q_PROPERTY(bool claudeDesktopRunning READ claudeDesktopRunning NOTIFY claudeDesktopRunningChanged)

    // Every change of a card ends here: folds the status and counts of the shown cards, keeps
    // the focus set and the reminder flag, and feeds the other subsystems' observers in a fixed
    // order. Runs whether or not a batch holds the driver's refreshes.
    void refreshDerivedState(TimePoint now);
    // Batches that change many cards hold the refresh and replay it once at the outermost release.
    void holdDerivedRefresh() { ++derivedRefreshHoldDepth; }
    void releaseDerivedRefresh();
    // A hook event owes a refresh rather than running one: a burst of events in one event-loop
    // turn pays for one, at the turn's end. Reads of the derived values below run an owed
    // refresh first, so nothing in the same turn sees them stale.
    void deferDerivedRefresh();
    bool derivedRefreshDeferred() const { return derivedRefreshDeferredValue; }
    void settleDeferredDerivedRefresh();
    std::int64_t derivedStateRefreshCount() const { return settledDerived().derivedStateRefreshCountValue; }
    AgentActivity status() const { return settledDerived().summaryStatus; }
    const std::string& primarySource() const { return settledDerived().summaryPrimarySource; }
    std::int64_t activeSessionCount() const { return settledDerived().summaryActiveSessionCount; }
    std::int64_t totalSessionCount() const { return settledDerived().summaryTotalSessionCount; }
    bool firedReminderStands() const { return settledDerived().firedReminderStandsValue; }
    const std::set<std::string>& focusFinishingSessionIds() const {
        return settledDerived().focusFinishingSessionIdsValue;
    }

    // The session list switches its usage-limit filter; the refresh switches it off once no
    // card is stalled.
    bool limitFilterActive() const { return settledDerived().limitFilterActiveValue; }
    Q_INVOKABLE void setLimitFilterActive(bool active);
    // Written by the panel's root view.
    IdlePanelReason idlePanelReason() const { return idlePanelReasonValue; }
    void setIdlePanelReason(IdlePanelReason reason);
    // Written by the Claude desktop integration; known from its first write on.
    bool claudeDesktopRunning() const { return claudeDesktopRunningValue; }
    bool claudeDesktopRunningKnown() const { return claudeDesktopRunningKnownValue; }
    void setClaudeDesktopRunning(bool running);
    // Only the app's one store drives process-wide services; a preview store for a settings
    // page clears this before its first refresh.
    bool sharesProcessState() const { return sharesProcessStateValue; }
    void setSharesProcessState(bool shares) { sharesProcessStateValue = shares; }

    // The other subsystems' observers the refresh feeds, in its order.
    PanelOrganization panelOrganization = PanelOrganization::make();
    DoneObservers doneObservers;
    UsageStatistics usageStatistics = UsageStatistics::standIn();
    CreatureCast creatureCast = CreatureCast::standIn();
    AppShortcuts appShortcuts = AppShortcuts::standIn();
    ResolutionCenterFeed resolutionCenter = ResolutionCenterFeed::shared();

Q_SIGNALS:
    void limitFilterActiveChanged();
    void idlePanelReasonChanged();
    void claudeDesktopRunningChanged();

private:
    void markUsageSessionSeen();
    QString idlePanelReasonForViews() const;

    bool limitFilterActiveValue = false;
    IdlePanelReason idlePanelReasonValue = IdlePanelReason::nothingRunning;
    bool claudeDesktopRunningValue = false;
    bool claudeDesktopRunningKnownValue = false;
    bool sharesProcessStateValue = true;
    // The ids of all cards as the creature cast was last told them.
    std::set<std::string> liveSessionIds;

public:
    // ===== Card id sets (AppState+CardSets.cpp) =====

    // Computed on demand from the cards and the pins; the change signals follow the refresh.
    Q_PROPERTY(QStringList pinnedSessionIds READ pinnedSessionIdsForViews NOTIFY pinnedSessionIdsChanged)
    Q_PROPERTY(QStringList sealedSessionIds READ sealedSessionIdsForViews NOTIFY sealedSessionIdsChanged)
    Q_PROPERTY(QStringList pendingSessionIds READ pendingSessionIdsForViews NOTIFY pendingSessionIdsChanged)

    std::set<std::string> hiddenSessionIds() const;
    // Cards whose pin key the user pinned; all cards of one key are pinned together.
    std::set<std::string> pinnedSessionIds() const;
    // Cards the panel presents as done, hidden and archived ones included.
    std::set<std::string> sealedSessionIds() const;
    // Cards resting in the pending phase; `sealed` is normally `sealedSessionIds()`.
    std::set<std::string> pendingSessionIds(const std::set<std::string>& sealed) const;
    // The first pinned card, in the panel's order, that needs the user or whose reminder rang.
    std::optional<std::string> nextNeedsYouSessionId() const;

Q_SIGNALS:
    void pinnedSessionIdsChanged();
    void sealedSessionIdsChanged();
    void pendingSessionIdsChanged();

private:
    // Announces the three id sets that differ from what was last announced.
    void announceCardIdSets();
    bool isPresentedDone(const SessionSnapshot& session) const;
    QStringList pinnedSessionIdsForViews() const;
    QStringList sealedSessionIdsForViews() const;
    QStringList pendingSessionIdsForViews() const;

    // What the change signals last announced, kept in id order; never read as an answer.
    std::vector<std::string> announcedPinnedSessionIds;
    std::vector<std::string> announcedSealedSessionIds;
    std::vector<std::string> announcedPendingSessionIds;

public:
    // ===== Hidden sessions (AppState+HiddenSessions.cpp) =====

    std::set<std::string> hiddenByVisibilityRules(const Sessions& sessions) const;
    // The same rule for one card: true exactly when the set above holds `sessionId`.
    bool hiddenByVisibilityRules(const Sessions& sessions, const std::string& sessionId) const;
    bool hasDrawableSessions(const std::set<std::string>& hidden) const;

    // ===== Archive (AppState+Archive.cpp) =====

    Q_PROPERTY(int archivedRowCount READ archivedRowCount NOTIFY archivedRowCountChanged)

    std::optional<ArchiveUndoOffer> archiveSession(const std::string& sessionId, bool automatic);
    ArchiveStamps archiveCards(const std::vector<std::string>& sessionIds, bool automatic);
    void archiveGroup(const std::vector<std::string>& sessionIds);
    void archiveTab(PanelTab tab);
    TabMembership currentTabMembership() const;
    TabMembership tabMembership(const std::set<std::string>& sealed, const std::set<std::string>& hidden,
                                const std::set<std::string>& pending) const;
    std::set<std::string> markedOnPanelIds(const std::optional<std::set<std::string>>& hidden) const;
    void restoreArchivedSession(const std::string& sessionId);
    void removeArchivedSession(const std::string& sessionId);
    std::vector<ArchivedRow> archivedRows() const;
    int archivedRowCount() const;

    void archiveSessionByHand(const std::string& sessionId);
    Q_INVOKABLE void archiveSessionByHand(const QString& sessionId);
    Q_INVOKABLE void archiveTabNamed(const QString& tab);

Q_SIGNALS:
    void archivedRowCountChanged();

private:
    int announcedArchivedRowCount = 0;

public:
    // ===== Undo of archives and arrangements (AppState+ArchiveUndo.cpp) =====

    const ArchiveUndoStack& archiveUndo() const { return archiveUndoValue; }
    // The newest entry's receipt, whether it still holds or not.
    std::optional<ArchiveUndoReceipt> archiveUndoCandidate() const { return archiveUndoValue.candidate(); }
    bool archiveUndoHolds(const ArchiveUndoReceipt& receipt) const;
    std::optional<ArchiveUndoReceipt> archiveUndoReceipt() const;
    std::optional<ArchiveUndoOffer> archiveUndoOffer() const;
    std::optional<ArchiveUndoWords> archiveUndoWords(bool onListSurface) const;

    void offerArchiveUndo(const std::optional<ArchiveUndoOffer>& offer);
    // Pushes a batch while one of its cards stands; announced now, or owed until the list shows.
    void offerArchiveUndo(const ArchiveUndoBatch& batch, bool announceNow);
    void pushArchiveUndo(ArchiveUndoReceipt receipt, std::optional<ArchiveUndoStack::Entries> onto = std::nullopt);
    bool settleArchiveUndoStack(ArchiveUndoStack::Entries list);
    void writeArchiveUndoStackStill(ArchiveUndoStack::Entries list);
    bool spendOwedArchiveUndoAnnouncement();
    void archiveUndoListClosed();
    Q_INVOKABLE void undoLastArchive();

    void offerArrangeUndo(const ArrangeReceipt& receipt, const OrganizationEnvelope& before, bool announce);
    void arrangeSessionEnded();

Q_SIGNALS:
    void archiveUndoStackChanged();
    // What assistive technologies are to be told about the undo; the platform offers no
    // announcement to post it through yet, so whoever can speak it listens here.
    void archiveUndoAnnounced(const QString& text);

private:
    ArchiveUndoStack::World archiveUndoWorld() const;
    void announceArchiveUndo(const ArchiveUndoWords& words);
    void recheckArchiveUndo();
    void writeArchiveUndo(ArchiveUndoStack::Entries list);

    ArchiveUndoStack archiveUndoValue;

public:
    // ===== Placement (AppState+Placement.cpp) =====

    // The panel's arrangement: the organisation copies, card moves, pins, homes and arrange undo.
    PanelArrangement& arrangement() { return *arrangementValue; }
    const PanelArrangement& arrangement() const { return *arrangementValue; }
    Q_INVOKABLE void parkSession(const QString& sessionId);
    Q_INVOKABLE void unparkSession(const QString& sessionId);

private:
    std::unique_ptr<PanelArrangement> makeArrangement();

    std::unique_ptr<PanelArrangement> arrangementValue;

public:
    // ===== Panel organisation (Organization/AppState+PanelOrganization.cpp,
    // Organization/AppState+PanelProjectAffinity.cpp) =====

    // Made in the constructor: enabled when the store was given organisation defaults of its own.
    PanelProjectRuntime& panelProjectRuntime() { return *panelProjectRuntimeValue; }
    const PanelProjectRuntime& panelProjectRuntime() const { return *panelProjectRuntimeValue; }
    const PanelOrganizationInventory& panelOrganizationInventory() const;
    // Session id to conversation storage key, for every card.
    std::map<std::string, std::string> panelConversationKeys() const;
    // Recomputes each card's conversation key, workspace and automatic home, starts the folder
    // reads it lacks and publishes the inventory when it changed.
    void refreshPanelProjectAffinity();
    // Forgets the reads of one folder and runs the pass again.
    void invalidatePanelProjectIdentity(const std::string& path);
    // The stored organisation, or the one-time migration from the live cards; none when the
    // migration or its save failed.
    std::optional<OrganizationEnvelope> ensurePanelOrganization(UserDefaults& defaults);
    // Once after launch, when the live cards are complete enough, migrates the organisation.
    void settlePanelOrganizationMigrationIfReady();
    void discoveryScanLanded();

    bool launchDiscoveryLanded = false;
    HerdrWorkspaceFeed herdrWorkspaces = HerdrWorkspaceFeed::standIn();
    ClaudeDesktopStoreRead claudeStoreRead;

private:
    void landPanelProjectRead(const PanelProjectQuery& query, std::uint64_t generation, ProjectIdentityRead read);

    std::unique_ptr<PanelProjectRuntime> panelProjectRuntimeValue;

public:
    // ===== Completion queue and glance (AppState+CompletionQueue.cpp) =====

    Q_PROPERTY(bool completionHasBeenEntered READ completionHasBeenEntered WRITE setCompletionHasBeenEntered NOTIFY
                   completionHasBeenEnteredChanged)
    Q_PROPERTY(bool deferCollapseOnMouseLeave READ deferCollapseOnMouseLeave WRITE setDeferCollapseOnMouseLeave
                   NOTIFY deferCollapseOnMouseLeaveChanged)
    Q_PROPERTY(bool completionDeadlineHeldByPopover READ completionDeadlineHeldByPopover NOTIFY
                   completionDeadlineHeldByPopoverChanged)

    // How a finished session is announced on the island, from the notification settings.
    enum class CompletionStyle { expand, glance, off };
    static CompletionStyle completionStyle(const UserDefaults& defaults);

    static constexpr int completionCardMilliseconds = CompletionQueue::cardMilliseconds;
    static constexpr int glanceMilliseconds = 600'000;
    // How long the glance indicator stays on; read at each flash.
    int glanceLifetimeMilliseconds = glanceMilliseconds;

    void enqueueCompletion(const std::string& sessionId);
    void showNextCompletionOrCollapse();
    Q_INVOKABLE void cancelCompletionQueue();

    bool completionHasBeenEntered() const { return completions.hasBeenEntered(); }
    void setCompletionHasBeenEntered(bool entered) { completions.setHasBeenEntered(entered); }
    bool deferCollapseOnMouseLeave() const { return completions.deferCollapseOnMouseLeave(); }
    void setDeferCollapseOnMouseLeave(bool defer) { completions.setDeferCollapseOnMouseLeave(defer); }
    bool completionDeadlineHeldByPopover() const { return completions.deadlineHeldByPopover(); }

Q_SIGNALS:
    void completionHasBeenEnteredChanged();
    void deferCollapseOnMouseLeaveChanged();
    void completionDeadlineHeldByPopoverChanged();

private:
    void showCompletionUnlessTabVisible(const std::string& sessionId, bool tabVisible);

    CompletionQueue completions;

public:
    // ===== Popovers (AppState+Popovers.cpp) =====

    using PanelPopover = torvel::PanelPopover;

    Q_PROPERTY(int panelPopoversOpenCount READ panelPopoversOpenCount NOTIFY panelPopoversOpenChanged)
    Q_PROPERTY(bool panelPopoverClosedByItsVerb READ panelPopoverClosedByItsVerb NOTIFY
                   panelPopoverClosedByItsVerbChanged)
    Q_PROPERTY(bool panelPopoverClosedByUnmount READ panelPopoverClosedByUnmount NOTIFY
                   panelPopoverClosedByUnmountChanged)

    const std::set<PanelPopover>& panelPopoversOpen() const { return popoverHolds.open(); }
    int panelPopoversOpenCount() const { return static_cast<int>(popoverHolds.open().size()); }
    bool panelPopoverClosedByItsVerb() const { return popoverHolds.closedByItsVerb(); }
    bool panelPopoverClosedByUnmount() const { return popoverHolds.closedByUnmount(); }

    void panelPopoverDidOpen(const PanelPopover& popover);
    void panelPopoverDidClose(const PanelPopover& popover, bool byItsVerb, bool byUnmount);
    Q_INVOKABLE void panelPopoverDidOpen(const QString& kind, const QString& payload);
    Q_INVOKABLE void panelPopoverDidClose(const QString& kind, const QString& payload, bool byItsVerb,
                                          bool byUnmount);

    std::set<std::string> engagedCardIds() const;

Q_SIGNALS:
    void panelPopoversOpenChanged();
    void panelPopoverClosedByItsVerbChanged();
    void panelPopoverClosedByUnmountChanged();

private:
    void engagementChanged(const std::set<std::string>& from);

    PopoverHolds popoverHolds;

public:
    // ===== The list's reports, notices and needs-you moves (AppState+ListReports.cpp) =====

    // The session list's reports of what it drew, plain writes that tell no observer: a card
    // engaged or moved later is placed by what the user last saw.
    using ListOrder = std::map<std::string, std::vector<std::string>>;
    void setLastListMembership(TabMembership membership) { lastListMembershipValue = std::move(membership); }
    const std::optional<TabMembership>& lastListMembership() const { return lastListMembershipValue; }
    void noteListOrder(ListOrder order);
    const std::optional<ListOrder>& lastListOrder() const { return lastListOrderValue; }
    void noteListPlace(std::vector<std::string> groups, std::vector<std::string> plate);
    const std::vector<std::string>& lastListGroupOrder() const { return lastListGroupOrderValue; }
    const std::vector<std::string>& lastListPlate() const { return lastListPlateValue; }

    // Cards that came to need the user while the list was open, drawn arriving on the plate; the
    // token is new with every announced move.
    Q_PROPERTY(QStringList needsYouArrivingIds READ needsYouArrivingIdsForViews NOTIFY needsYouMovesChanged)
    Q_PROPERTY(qint64 needsYouMoveToken READ needsYouMoveToken NOTIFY needsYouMovesChanged)
    const std::set<std::string>& needsYouArrivingIds() const { return needsYouMoves.arrivingIds(); }
    qint64 needsYouMoveToken() const { return needsYouMoves.moveToken(); }
    void observePlateEdges();
    void needsYouMoved(const std::set<std::string>& ids);
    void forgetNeedsYouMoves();

    // The stalls of the limit notice the user dismissed: it stays away until a new stall comes.
    const std::set<LimitNoticePlan::StallKey>& limitBoxDismissedStalls() const { return limitBoxDismissedStallsValue; }
    void setLimitBoxDismissedStalls(std::set<LimitNoticePlan::StallKey> stalls);

Q_SIGNALS:
    void needsYouMovesChanged();
    void limitBoxDismissedStallsChanged();

private:
    std::set<std::string> standingOnPlate() const;
    QStringList needsYouArrivingIdsForViews() const;

    std::optional<TabMembership> lastListMembershipValue;
    std::optional<ListOrder> lastListOrderValue;
    std::vector<std::string> lastListGroupOrderValue;
    std::vector<std::string> lastListPlateValue;
    NeedsYouMoveLedger needsYouMoves;
    std::set<LimitNoticePlan::StallKey> limitBoxDismissedStallsValue;

public:
    // ===== Just-done moments (AppState+JustDone.cpp) =====

    // Cards in their five-minute just-done moment, the block's seats in lane order, each card's
    // count of done moments (a new one replays its glow) and the token that moves seated cards.
    const JustDoneMoments& justDone() const { return justDoneMoments; }
    void observeDoneEdges(TimePoint now, bool holding);
    void latchJustDoneSeat(TimePoint now);
    void justDoneCardOpened(const std::string& sessionId);
    Q_INVOKABLE void dismissJustDone(const QString& sessionId) { dismissJustDone(sessionId.toStdString()); }
    void dismissJustDone(const std::string& sessionId);
    Q_INVOKABLE void noteJustDonePointer(const QString& sessionId, bool inside);
    void justDonePointerLeftWindow();
    void endJustDoneHold(const std::optional<std::string>& sessionId, const std::optional<std::string>& group);
    // The list left the screen.
    void endJustDoneHolds() { justDoneMoments.endHolds(); }
    // Runs a held card's end of moment after the delay in seconds; tests put their own clock here.
    std::function<void(double delay, std::function<void()> work)> justDoneHoldSchedule;

Q_SIGNALS:
    void justDoneChanged();

private:
    JustDoneMoments::Host justDoneHost();

    JustDoneMoments justDoneMoments{justDoneHost()};

public:
    // ===== Rotation and pill clock (AppState+Rotation.cpp) =====

    static constexpr int rotationIntervalMilliseconds = IslandRotation::intervalMilliseconds;
    static constexpr int pillClockIntervalMilliseconds = IslandRotation::pillClockIntervalMilliseconds;

    std::optional<std::string> mostActiveSessionId() const;
    void startRotationIfNeeded();
    void rotateToNextSession();
    void updatePillClock();
    const std::vector<std::string>& cachedActiveIds() const { return rotation.activeIds(); }
    const std::optional<std::string>& rotatingSessionId() const { return rotation.rotatingSessionId(); }
    int pillClockTick() const { return rotation.pillClockTick(); }
    PillDisplay collapsedPill(TimePoint now) const;
    std::optional<std::string> firstDrawableSessionKey() const;

    // A verb chosen from an island menu: the pointer exit that follows it must not fold the island.
    bool islandMenuVerbExitPending() const { return islandMenuVerbExitPendingValue; }
    void setIslandMenuVerbExitPending(bool pending) { islandMenuVerbExitPendingValue = pending; }

private:
    IslandRotation rotation;

public:
    // ===== Card actions (AppState+CardActions.cpp) =====

    enum class CardApprovalDecision { allowOnce, always, deny };

    bool answerCardApproval(CardApprovalDecision decision, const std::string& promptId, std::size_t drawnQueueIndex);
    // The views' form; `decision` is "allowOnce", "always" or "deny".
    Q_INVOKABLE bool answerCardApproval(const QString& decision, const QString& promptId, int drawnQueueIndex);
    void handleCardClick(const std::string& sessionId, const JumpPresenter& presenter);
    // Some card's menu is open. On X11 an open menu takes the pointer, so the panel sees it leave
    // while the user is still choosing; the hover gate holds the island open meanwhile.
    bool cardMenuOpen() const { return !engagedCards.openCardMenus().empty(); }

Q_SIGNALS:
    void cardMenuOpenChanged();

public:
    // ===== Engaged cards (Done/AppState+EngagedCards.cpp) =====

    using CardMenu = torvel::CardMenu;
    void cardMenu(const CardMenu& menu, bool isOpen);
    const std::set<CardMenu>& openCardMenus() const { return engagedCards.openCardMenus(); }
    const std::map<std::string, RetainedPlace>& engagedPlaces() const { return engagedCards.engagedPlaces(); }
    std::optional<RetainedPlace> retainedPlace(const std::string& sessionId) const;
    void cardLetGo(const std::string& sessionId);
    std::map<std::string, RetainedPlace> engagedRetention() const;
    std::map<std::string, std::set<PanelTab>> engagedCardTabs() const;
    void forgetEngagementWithTheList();

Q_SIGNALS:
    void engagedPlacesChanged();

private:
    EngagedCards engagedCards;

public:
    // ===== Manual done and done decisions (AppState+ManualDone.cpp) =====

    void toggleManualDone(const std::string& sessionId);
    void vetoEvidenceSeal(const std::string& sessionId);
    std::optional<std::uint64_t> nextDoneDecision() const;
    void recordDoneDecision(std::uint64_t serial, const std::string& sessionId);
    void ingestDoneOrigins(const std::vector<DoneOriginRecord>& records, const std::string& sessionId,
                           const std::string& epoch, std::uint64_t revision, const std::string& source);
    void ingestDoneProgressRecords(const std::vector<ProgressOriginRecord>& records, const std::string& parentID);

private:
    bool mayDecideDone(const std::string& sessionId) const;
    // Serials are stored only by the app's own running store, never by a preview or test store
    // that never started discovery.
    bool persistsDoneDecisions = false;

public:
    // ===== Carried marks (AppState+CarriedMarks.cpp) =====

    void carryUserMarks(const SessionSnapshot& from, const std::string& to, bool carriesArchive);

    // ===== Session names (AppState+SessionNames.cpp) =====

    void commitRename(const std::string& sessionId, const std::string& name, const std::shared_ptr<UserDefaults>& defaults);
    std::optional<std::string> sessionNameKey(const std::string& forSession) const;
    // "pane:" and the captured herdr pane, else the source, "|" and the folder.
    static std::string sessionNameKey(const std::string& source, const std::optional<std::string>& cwd,
                                      const std::optional<std::string>& capturedPaneID);
    std::vector<SessionNameClaimant> sessionNameClaimants() const;
    std::map<std::string, SessionNameRecord> sessionNamesMigratingAppCards(UserDefaults& defaults);
    void rebuildSessionNameInputs(UserDefaults& defaults);
    void handleExternalTabLabel(const std::string& tabID, const std::string& label, UserDefaults& defaults);
    // herdr's tabs as far as the store knows them; a stand-in that knows none until the herdr
    // subsystem exists.
    HerdrTabs herdrTabs = HerdrTabs::standIn();

private:
    void performTabRename(const std::string& tabID, const std::string& label, const std::string& storeKey,
                          std::shared_ptr<UserDefaults> defaults);

public:
    // ===== Account tags (AppState+AccountTags.cpp) =====

    std::optional<AccountTagWords> accountTagWords(const std::string& forSession) const;

    // ===== Hover-gate and jump records (AppState+Records.cpp) =====

    using HoverGateRecord = torvel::HoverGateRecord;
    using JumpOutcomeRecord = torvel::JumpOutcomeRecord;

    Q_PROPERTY(QStringList jumpFailureSessionIds READ jumpFailureSessionIdsForViews NOTIFY jumpFailuresChanged)

    const std::vector<HoverGateRecord>& recentHoverGates() const { return hoverGates.recent(); }
    const std::vector<JumpOutcomeRecord>& recentJumpOutcomes() const { return jumpRecords.recentOutcomes(); }
    const std::map<std::string, JumpFailure>& jumpFailures() const { return jumpRecords.failures(); }
    std::uint64_t jumpGeneration() const { return jumpRecords.generation(); }
    const std::set<std::string>& dismissedJumpFailureSessionIDs() const {
        return jumpRecords.dismissedFailureSessionIds();
    }

    void recordHoverGate(const std::string& decision, bool hovering, const std::string& detail = {});
    std::uint64_t beginJump() { return jumpRecords.beginJump(); }
    void recordJumpOutcome(const JumpOutcome& outcome, const std::string& forSession, bool wasRetry);
    void dismissJumpFailure(const std::string& forSession) { jumpRecords.dismissFailure(forSession); }
    void forgetJumpFailure(const std::string& sessionId) { jumpRecords.forgetFailure(sessionId); }

Q_SIGNALS:
    void jumpFailuresChanged();

private:
    QStringList jumpFailureSessionIdsForViews() const;

    HoverGateRecords hoverGates;
    JumpRecords jumpRecords;

public:
    // ===== Git facts (AppState+GitFacts.cpp) =====

    static constexpr double gitBranchRetrySeconds = GitProbes::branchRetrySeconds;
    static constexpr double expandProbeIntervalSeconds = GitProbes::expandIntervalSeconds;
    static constexpr double expandProbeFreshnessSeconds = GitProbes::expandFreshnessSeconds;
    static constexpr std::size_t expandProbeBudget = GitProbes::expandBudget;

private:
    GitProbes gitProbes;

public:
    std::optional<std::string> completedGitProbeCwd(const std::string& forSession) override;
    void maybeRefreshGitBranch(const std::string& sessionId, const std::optional<std::string>& cwdBefore,
                               const std::string& normalizedEventName);
    std::vector<std::string> refreshGitFactsOnPanelExpand(TimePoint now);
    void forgetGitProbeCompletion(const std::string& sessionId) { gitProbes.forgetCompletion(sessionId); }
    std::map<std::string, std::string>& gitProbeCompletedCwd = gitProbes.completedCwds();
    // Probes one folder, off the main thread; the git facts reader's probe when unset.
    std::function<GitFactsReader::ProbeResult(const std::string& cwd)> gitFactsProbe;

private:
    void startGitProbe(const std::string& sessionId, const std::string& cwd);

public:
    // ===== Claude Code agent list (Claude/AppState+ClaudeAgentList.cpp) =====

    // The census and its schedule (ClaudeAgentListCensus.h); the rules that need no store are in
    // ClaudeAgentListRules.h.
    ClaudeAgentListCensus& claudeAgentList() { return *claudeAgentListCensus; }
    bool claudeAgentListActive() const { return claudeAgentListCensus->claudeAgentListActive; }
    bool claudeCensusFirstFlightLanded() const { return claudeAgentListCensus->claudeCensusFirstFlightLanded; }
    const std::set<std::string>& claudeCensusUnansweredProfiles() const {
        return claudeAgentListCensus->claudeCensusUnansweredProfiles;
    }
    int claudeCensusFinishedFlights() const { return claudeAgentListCensus->claudeCensusFinishedFlights; }
    void refreshClaudeAgentListIfDue() { claudeAgentListCensus->refreshClaudeAgentListIfDue(); }
    void stopClaudeAgentListDiscovery() { claudeAgentListCensus->stopClaudeAgentListDiscovery(); }
    // Whether Claude Code is switched on; tests replace it.
    std::function<bool()> claudeSourceIsEnabled;
    std::vector<std::string> claudeAgentListProfiles(const std::string& configured) const;
    void integrateClaudeAgentList(const ClaudeAgentList::Snapshot& snapshot, const std::string& profile, TimePoint now,
                                  bool firstRead);
    void withdrawUnconfirmedClaudeAgentListObservations(const std::string& profile,
                                                        const std::set<std::string>& confirmed);
    std::optional<HookEvent> claudeAgentListAdoptedEvent(const HookEvent& event);
    // The card a discovered Claude transcript belongs to, by the agent-list identity it carries.
    std::optional<std::string> claudeAgentListDiscoveredKey(const DiscoveredSession& session) const;
    std::set<std::string> claudeAgentListCarrierKeys(const std::string& sessionId) const;
    std::optional<std::string> claudeAgentListLiveCarrier(const std::set<std::string>& among,
                                                          const std::string& sessionId) const;
    bool canJumpFromNativeListCard(const std::string& sessionId) const;
    std::optional<std::string> claudeAgentListAnswerHintKey(const std::string& sessionId) const;
    // What the Claude child rules see of other processes; tests put tables here.
    ClaudeChildProcessFacts claudeChildProcessFacts = ClaudeChildProcessFacts::system();
    // Headless runs the lists show, carried as rows of the cards above them (ClaudeCensusHeadless.h).
    ClaudeCensusHeadless& claudeCensusHeadless() { return *claudeCensusHeadlessState; }
    void refreshClaudeCensusHeadlessSubagents(TimePoint now) {
        claudeCensusHeadlessState->refreshClaudeCensusHeadlessSubagents(now);
    }

    // ===== Claude twin cards (Claude/AppState+ClaudeTwinFold.cpp) =====

    // Two cards of one Claude process become one; the survivor's key when a fold took place.
    std::optional<std::string> foldClaudeTwinCards(const std::string& sessionID, const std::string& censusProfile,
                                                   std::optional<std::int32_t> rowPid);
    static std::optional<ProcessIdentity> claudeTwinGeneration(const SessionSnapshot& card);
    struct ClaudeTwinRank {
        int rank = -1;
        TimePoint lastActivity{};
        std::string key;
        auto operator<=>(const ClaudeTwinRank&) const = default;
    };
    ClaudeTwinRank claudeTwinRank(const std::string& key, const std::string& censusProfile) const;
    void absorbClaudeTwinContent(const SessionSnapshot& from, const std::string& into);
    bool claudeTwinRowReconciles(const SessionSnapshot& card, const std::string& censusProfile) const;

private:
    std::vector<HerdrWitnessAgent> claudeAgentListRoster() const;
    bool claudeAgentListRecordMatches(const ClaudeAgentList::Record& record,
                                      const ClaudeAgentList::Identity& identity, const std::string& key,
                                      const SessionSnapshot& card, const std::string& profile) const;
    bool updateClaudeAgentListCard(const std::string& key, const ClaudeAgentList::Record& record,
                                   const std::string& profile, TimePoint now);
    void makeClaudeAgentListCensus();
    std::unique_ptr<ClaudeAgentListCensusHost> claudeAgentListHost;
    std::unique_ptr<ClaudeAgentListCensus> claudeAgentListCensus;
    std::unique_ptr<ClaudeCensusHeadless> claudeCensusHeadlessState;

public:
    // ===== Host probes (their defaults in HostProbes.h) =====

    // Whether the session's own terminal tab or pane is the frontmost one.
    TerminalProbe terminalFrontmostProbe = defaultTerminalFrontmostProbe();
    // Whether the session's own tab or pane is the visible one of its terminal.
    TerminalProbe sessionTabVisibleProbe = defaultSessionTabVisibleProbe();
    // The bundle identifier of the frontmost application, none when unknown.
    std::function<std::optional<std::string>()> frontmostApplicationBundleId = defaultFrontmostApplicationBundleId();

    // ===== Subagent folding of known cards (Persistence/AppState+CodexFolding.cpp, +CursorFolding.cpp) =====

    // Fold the Codex helper and Cursor subagent cards the store already holds into their parents'
    // cards; true when the store changed.
    bool applyCodexSubsessionModeToKnownSessions();
    bool applyCursorSubsessionModeToKnownSessions();

    // ===== Liveness (Liveness/AppState+Liveness.cpp) =====
    // Process watches, the liveness passes of the heartbeat, the idle sweep and the swept memory.
    std::unique_ptr<StoreLiveness> storeLiveness = std::make_unique<StoreLiveness>();
    void installLiveness();
    bool enforceCodexTerminalRule(const std::string& sessionId);
    std::optional<ProcessIdentity> resolvedSessionProcessIdentity(const std::string& sessionId);
    void setSessionProcessIdentity(const ProcessIdentity& identity, const std::string& sessionId);
    void tryMonitorSession(const std::string& sessionId);
    // The folder scan's find for the card, on the main thread: watched when it may be the card's.
    void adoptScannedProcess(const std::string& sessionId, std::int32_t pid);
    void runLivenessPasses();
    void sweepNativeAppCards();
    // An archived card leaves the closed island's compact bar (Store/AppState+Archive.cpp).
    void compactBarDidHideSession(const std::string& sessionId);
    void terminateOrphan(const std::string& sessionId, std::int32_t pid);
    void sweepIdleSessions();
    void writeVisibilityCensus();
    void runAutoArchiveStep(TimePoint now);
    bool tidyMarkedSessionIsGone(const std::string& sessionId) const;
    // A Claude card that reappears carries when, and when a human last really worked in it.
    void stampReturningEvidence(const std::string& sessionId, const std::optional<std::string>& transcriptPath);
    // The stirs that restart a card's quiet time (Liveness/TidyStirs.h); a census-only card's
    // stir is also kept across launches.
    void recordCensusStirIfCensusOnly(const std::string& sessionId);
    void stampTidyStirOnUnpin(const std::string& pinKey, TimePoint now);
    // A desktop chat or Cowork card came back from the archive: its restore grace starts.
    void noteAppCardRestored(const std::string& sessionId, TimePoint at);
    // The archive retention may let this card go (Liveness/CodexRestoreSettling.h).
    bool codexRetentionMayRemove(const std::string& sessionId, TimePoint now);

    // ===== Session discovery (Discovery/AppState+Discovery.cpp) =====

    // Puts the real scans and folder watch in place of the stand-ins; the app does it before
    // discovery starts.
    void installSessionDiscovery();
    void integrateDiscovered(const std::vector<DiscoveredSession>& records, const CodexAncestry& codexAncestry = {});
    static std::vector<std::string> discoveryWatchRoots();
    std::unique_ptr<DiscoveryScanner> discoveryScanner;
    std::unique_ptr<ProjectsWatcher> projectsWatcher;
    // The Cowork placeholder card; the cleanup tick asks for a refresh while Cowork is on.
    void integrateCoworkPresence(const std::optional<DiscoveredSession>& presence);
    void refreshCoworkPresence();
    std::unique_ptr<CoworkPresenceHost> coworkPresenceHost;
    std::unique_ptr<CoworkPresenceCard> coworkPresence;
    // Codex parents' subagent rows kept in step with their rollouts (Codex/AppState+CodexSubagents.cpp).
    CodexSubagentSync& codexSubagentSync();
    std::unique_ptr<CodexSubagentSyncHost> codexSubagentSyncHost;
    std::unique_ptr<CodexSubagentSync> codexSubagentSyncer;

    // ===== Card revisions and the pill's pinned facts (Store/Revisions/CardRevisions.h, Store/Rotation/PinnedPillFacts.h) =====

    // The cards for reading: nothing is marked changed.
    const Sessions& readSessions() const override { return sessionStore; }
    // The one card a write is for: only its revision moves. Null when there is no such card.
    SessionSnapshot* writableSession(const std::string& sessionId) override;
    // Moves whenever the card may have changed; `sessions()` moves every card's.
    std::uint64_t cardRevision(const std::string& sessionId) const { return cardRevisions.of(sessionId); }
    CardRevisions cardRevisions;
    const std::vector<PermissionRequest>& readPermissionQueue() const override { return permissionStore; }
    const std::vector<QuestionRequest>& readQuestionQueue() const override { return questionStore; }
    // Found by the derived refresh, once per store turn, for the closed island's pill.
    const PinnedPillFacts& pinnedPillFacts() const { return settledDerived().pinnedPillFactsValue; }
    PinnedPillFacts pinnedPillFactsValue;

    // ===== Asks (Store/Asks/) =====


    // ===== Transcripts and Claude Code (Transcripts/, Claude/, ClaudeApp/, Codex/) =====


    // ===== Cards (Store/Cards/) =====


    // ===== Completion, popovers, records and done (Store/Completion/, Store/Popovers/, Store/Records/, Store/Rotation/, Done/) =====


    // ===== Organisation, git facts and persistence (Organization/, Store/GitFacts/, Persistence/) =====


    // ===== Liveness and discovery (Liveness/, Discovery/) =====


    // ===== Terminal titles and herdr (Terminal/, Herdr/) =====
Q_SIGNALS:
    // The herdr witness's roster, its source socket and usability, and the labels and accounts
    // the cards take from it (Herdr/AppStateHerdrWitness.h).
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
    // The topics reach the store's own state.
    // -- asks
    //
    // -- transcripts and Claude Code
    friend class AppStateClaudeChildFolds;
    //
    // -- cards
    //
    // -- completion, popovers, records and done
    //
    // -- organisation, git facts and persistence
    //
    // -- liveness and discovery
    //
    // -- terminal titles and herdr
    friend class AppStateHerdrWitness;
    friend class AppStateTerminalTabTitles;
    //

    // ----- observation (AppState.cpp)
    enum Touched : unsigned { touchedSessions = 1, touchedPermissions = 2, touchedQuestions = 4 };
    // Announces what store operations inside it touched when the outermost one ends.
    class ObservationBatch {
    public:
        explicit ObservationBatch(AppState& store);
        ~ObservationBatch();
        ObservationBatch(const ObservationBatch&) = delete;
        ObservationBatch& operator=(const ObservationBatch&) = delete;

    private:
        AppState& store;
    };
    void touch(Touched what);
    void announceTouched();
    // Stores the value and emits the signal only when it differs.
    template <typename Value>
    bool assignObserved(Value& field, Value value, void (AppState::*changed)()) {
        return torvel::assignObserved(*this, field, std::move(value), changed);
    }

    void surfaceDidChange(const IslandSurface& old);
    void listLeftTheScreen(const IslandSurface& to);
    void replayDeferredQuestion(const std::set<std::string>& among, const TerminalProbe& isTerminalFrontmost);
    void moveQuestionToFront(std::size_t index);

    void showCompletion(const std::string& sessionId);
    void doShowCompletion(const std::string& sessionId);
    void flashGlanceCompletionIndicator();

    void applyGitProbe(const std::string& sessionId, const std::string& probedCwd,
                       const GitFactsReader::ProbeResult& result);

    // ----- topic signals (AppState.cpp)
    void connectTopicSignals();

    // ----- state
    Sessions sessionStore;
    std::map<std::string, std::string> paneNames;
    std::vector<PermissionRequest> permissionStore;
    std::vector<QuestionRequest> questionStore;
    std::unique_ptr<SessionListModel> sessionListModel;
    unsigned touched = 0;
    int observationDepth = 0;
    bool announcementQueued = false;

    std::optional<std::string> activeSessionIdValue;
    std::optional<std::string> engagedPromptIdValue;
    std::optional<QuestionPayload> previewQuestionPayloadValue;
    IslandSurface surfaceValue = IslandSurface::collapsed();
    std::set<std::string> dismissedPermissionSessionIdsValue;
    std::set<std::string> dismissedQuestionPromptIdsValue;
    std::set<std::string> deferredQuestionPromptIdsValue;
    bool islandMenuVerbExitPendingValue = false;
    PromptDraftStore promptDraftStore;

    std::map<std::string, PreToolUseRecord> pendingToolUseStore;
    GroupCloseGuard groupCloseGuardValue;
    StatusEngine engine;
    std::shared_ptr<DoneRecordLog> doneRecordLogValue;
    std::vector<DiagnosticHookEvent> recentHookEventRing;

    int derivedRefreshHoldDepth = 0;
    bool derivedRefreshOwed = false;
    bool derivedRefreshDeferredValue = false;
    bool derivedRefreshQueued = false;
    // This store with an owed refresh run; the store is never const itself, only read through a
    // const path.
    const AppState& settledDerived() const;
    std::int64_t derivedStateRefreshCountValue = 0;
    std::int64_t witnessSessionCountSeen = -1;
    AgentActivity summaryStatus = AgentActivity::idle;
    std::string summaryPrimarySource = "claude";
    std::int64_t summaryActiveSessionCount = 0;
    std::int64_t summaryTotalSessionCount = 0;
    bool firedReminderStandsValue = false;
    std::set<std::string> focusFinishingSessionIdsValue;

    std::unique_ptr<QTimer> saveTimer;
    SaveDebounce saveDebounce{saveDebounceMilliseconds / 1000.0, saveCeilingMilliseconds / 1000.0};
    std::unique_ptr<QTimer> cleanupTimer;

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

public:
    // ===== Discovery follow-ups (Discovery/AppState+DiscoveryFollowUps.cpp) =====

    // The Codex thread ids of the current Codex cards, for the scan's archive check.
    std::set<std::string> codexCatalogueThreadIds() const;
    // Removes the Codex cards of threads the catalogue marks archived, remembering each.
    void withdrawCodexCardsArchivedInCatalogue(const std::map<std::string, TimePoint>& archived);
    bool codexArchiveHoldsBack(const DiscoveredSession& record, const std::set<std::string>& rootsAtWork);
    CodexArchiveWithdrawals codexArchiveWithdrawals;
    // The usage limits are read again when due; the folder watcher forces it.
    void refreshLimitsIfDue(bool force);
    // The discovered process is the Codex desktop app's.
    bool discoveredIsCodexApp(std::int32_t pid, const std::string& sessionId) const;
    // Stamps or withdraws the desktop-app bundle guess from the card's owning process; true when
    // the card changed.
    bool stampCodexAppBundleFromOwningProcess(const std::string& sessionId,
                                              const std::optional<ProcessIdentity>& owningProcess);
    // Ends discovery's scans and folder watch; the store's teardown runs it on the main thread.
    void tearDownSessionDiscovery();

public:
    // ===== Cleanup heartbeat and desktop-app steps (Liveness/AppState+Heartbeat.cpp,
    // Liveness/AppState+NativeAppTurnEnds.cpp) =====

    // Arms the 3-second heartbeat once; a second call while it is armed does nothing.
    void startCleanupTimer();
    // The card outlives its process: no watch, no exit in hand, no stored pid or start time.
    void retireProcessTracking(const std::string& sessionId);
    // The card's stored process; none under the Codex terminal rule or without a pid.
    std::optional<ProcessIdentity> currentSessionProcessIdentity(const std::string& sessionId) const;
    // A parked card, or one with a reminder, keeps its place after its orphan was signalled.
    bool orphanSweepMayRemoveCard(const std::string& sessionId) const;
    // Quiet working desktop-app cards get a stand-in witness sample that their turn has ended.
    void sweepNativeAppTurnEnds();
    static std::optional<TimePoint> nativeAppFinishedTurnTimestamp(const std::string& sessionId,
                                                                   const SessionSnapshot& session);
    static std::optional<CodexTurnEnd> codexLatestTurnEnd(const std::string& sessionId, const SessionSnapshot& session);
    // Whether the Claude desktop app runs, and why the panel shows nothing.
    void refreshClaudeDesktopPresence();
    // The Claude desktop app's integrations. Linux has no Claude desktop app, so there is no
    // chat store to read, no cloud task to merge and no window to observe: these change nothing.
    void refreshClaudeBlindNotice(bool claudeRunning, bool chatsOn, bool coworkOn);
    void integrateCoworkCloudTasks(TimePoint now);
    void integrateClaudechatPresence();
    void reconcileClaudeWindowObserver(TimePoint now);
    // Desktop chats whose pending ask is known but shown on no card; none without the desktop app.
    std::map<std::string, PromptKind> claudechatKnownNotShown;
    // Where the panel puts each card right now, for the visibility census.
    std::map<std::string, VisibilityPlacement> visibilityPlacements();
    // The card exists and is a local Codex terminal card, or a Codex card hosted by herdr's daemon.
    bool isCodexTerminalRuleCard(const std::string& sessionId) const;
    bool isCodexDaemonHostedCard(const std::string& sessionId) const;
    // The pane a proven Codex pane seat gives an archived daemon-hosted Codex card. No pane seat is
    // proven without the herdr witness, so none yet.
    std::optional<std::string> archivedCodexCardPane(const std::string& sessionId,
                                                     const std::map<std::string, HerdrWitnessAgent>& rows) const;
    // What the running Codex processes prove of their threads; set from the source at creation.
    static inline std::function<CodexLiveThreadEvidence()> codexLiveThreadEvidenceSource;
    std::function<CodexLiveThreadEvidence()> codexLiveThreadEvidenceReader;
    // The archive undo's entries, newest last, and the receipt whose announcement is owed.
    const ArchiveUndoStack::Entries& archiveUndoStack() const { return archiveUndoValue.entries(); }
    const std::optional<ArchiveUndoReceipt>& archiveUndoOwedAnnouncement() const {
        return archiveUndoValue.owedAnnouncement();
    }
    // The tidy census door's file reads, and a rollout's modification time (none when unreadable).
    static inline TidyCensusTranscriptSeams tidyCensusTranscriptSeams = TidyCensusTranscriptSeams::live();
    static std::optional<TimePoint> tidyRolloutModifiedAt(const std::string& path);
    // A desktop chat removed from the archive stays away until it shows new activity; the desktop
    // chats' removal memory does not exist on Linux, so nothing is remembered.
    void noteClaudechatConversationRemoved(const std::string& sessionId);

private:
    std::string visibilityHiddenReason(const std::string& sessionId);

public:
    // ===== Subagent progress intake (Claude/AppState+SubagentProgress.cpp) =====

    // The progress views show the live ledger again after every refresh.
    void refreshProgressPresentation();
    void ingestProgress(const std::vector<ProgressFact>& facts, const std::string& parentID);
    // A child session of the parent exists; a child the ledger already holds keeps its outcome.
    void observeProgressPresence(const std::string& childID, const std::optional<std::string>& typeLabel,
                                 const std::string& parentID, bool running);
};

} // namespace torvel
