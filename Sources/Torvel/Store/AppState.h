#pragma once

// The store's topics.
#include "Torvel/Store/AppStateDerivedState.h"
// -- asks
#include "Torvel/Store/Asks/AppStateAskIntake.h"
#include "Torvel/Store/Asks/AppStateCarriedAsks.h"
#include "Torvel/Store/Asks/AppStatePendingAsks.h"
#include "Torvel/Store/Asks/AppStateQuestionBarName.h"
#include "Torvel/Store/Asks/AppStateQuestionJumpDestination.h"
#include "Torvel/Store/Asks/AppStateSurfaceRules.h"
//
// -- transcripts and Claude Code
#include "Torvel/Claude/AppStateClaudeChildFolds.h"
//
// -- cards
#include "Torvel/Store/Cards/AppStateCardSets.h"
#include "Torvel/Store/Cards/AppStateHiddenSessions.h"
#include "Torvel/Store/Cards/AppStateArchive.h"
#include "Torvel/Store/Cards/AppStateArchiveUndo.h"
#include "Torvel/Store/Cards/AppStatePlacement.h"
#include "Torvel/Store/Cards/AppStateCardActions.h"
#include "Torvel/Store/Cards/AppStateManualDone.h"
#include "Torvel/Store/Cards/AppStateCarriedMarks.h"
#include "Torvel/Store/Cards/AppStateSessionNames.h"
#include "Torvel/Store/Cards/AppStateAccountTags.h"
#include "Torvel/Store/Cards/AppStateRemoteRemoval.h"
//
// -- completion, popovers, records and done
//
// -- organisation, git facts and persistence
//
// -- liveness and discovery
#include "Torvel/Discovery/AppStateDiscovery.h"
#include "Torvel/Discovery/AppStateDiscoveryFollowUps.h"
#include "Torvel/Liveness/AppStateHeartbeat.h"
#include "Torvel/Liveness/AppStateLiveness.h"
#include "Torvel/Liveness/AppStateVisibility.h"
//
// -- terminal titles and herdr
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
                 public AppStateDerivedState,
                 // The topics, each declared in its own header (StoreTopic.h says how they reach the store).
                 // -- asks
                 public AppStateAskIntake,
                 public AppStatePendingAsks,
                 public AppStateSurfaceRules,
                 public AppStateQuestionJumpDestination,
                 public AppStateQuestionBarName,
                 public AppStateCarriedAsks,
                 //
                 // -- transcripts and Claude Code
                 public AppStateClaudeChildFolds,
                 //
                 // -- cards
                 public AppStateCardSets,
                 public AppStateHiddenSessions,
                 public AppStateArchive,
                 public AppStateArchiveUndo,
                 public AppStatePlacement,
                 public AppStateCardActions,
                 public AppStateManualDone,
                 public AppStateCarriedMarks,
                 public AppStateSessionNames,
                 public AppStateAccountTags,
                 public AppStateRemoteRemoval,
                 //
                 // -- completion, popovers, records and done
                 //
                 // -- organisation, git facts and persistence
                 //
                 // -- liveness and discovery
                 public AppStateLiveness,
                 public AppStateVisibility,
                 public AppStateHeartbeat,
                 public AppStateDiscovery,
                 public AppStateDiscoveryFollowUps,
                 //
                 // -- terminal titles and herdr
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

    // The store's own name for the probe type, ahead of its first use in this class, so
    // `AppState::TerminalProbe` stays one name whatever the topics declare.
    using TerminalProbe = torvel::TerminalProbe;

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
    // ===== Settle, turn and failure sounds (Done/SettleSounds.h) =====

    SettleSounds settleSounds{settleSoundsHost()};

private:
    SettleSounds::Host settleSoundsHost();

public:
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
    void ingestDoneOrigins(const std::vector<DoneOriginRecord>& records, const std::string& sessionId,
                           const std::string& epoch, std::uint64_t revision, const std::string& source);
    void ingestDoneProgressRecords(const std::vector<ProgressOriginRecord>& records, const std::string& parentID);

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
    // An archived card leaves the closed island's compact bar (Store/AppState+Archive.cpp).
    void compactBarDidHideSession(const std::string& sessionId);

    // ===== Session discovery (Discovery/AppState+Discovery.cpp) =====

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

    // ===== Terminal tab titles and herdr rosters (Terminal/AppState+TerminalTabTitles.cpp, Herdr/AppState+HerdrRosters.cpp) =====

    std::unique_ptr<TerminalTabTitleRefresher> terminalTabTitles = makeTerminalTabTitleRefresher();
    std::unique_ptr<TerminalTabTitleRefresher> makeTerminalTabTitleRefresher();
    void armTerminalTabTitleReader() { terminalTabTitles->arm(); }
    void refreshTerminalTabTitlesIfNeeded(TimePoint now) { terminalTabTitles->refreshTerminalTabTitlesIfNeeded(now); }
    void showTerminalTabTitles(const TerminalTabTitleRoster& roster);
    // Puts herdr's rosters behind `herdrTabs` and `herdrWorkspaces`; the app does it at launch.
    void installHerdrRosters();
    std::unique_ptr<HerdrRosters> herdrRosters;

    // ===== Derived state (AppStateDerivedState.h) =====

    Q_PROPERTY(bool limitFilterActive READ limitFilterActive NOTIFY limitFilterActiveChanged)
    Q_PROPERTY(QString idlePanelReason READ idlePanelReasonForViews NOTIFY idlePanelReasonChanged)
    Q_PROPERTY(bool claudeDesktopRunning READ claudeDesktopRunning NOTIFY claudeDesktopRunningChanged)
    Q_INVOKABLE void setLimitFilterActive(bool active);
    Q_SIGNAL void limitFilterActiveChanged();
    Q_SIGNAL void idlePanelReasonChanged();
    Q_SIGNAL void claudeDesktopRunningChanged();

    // ===== Asks (Store/Asks/) =====
public:
    // Ask bookkeeping and log handles (AppState+AskBookkeeping.cpp).
    void abandonQuestion(const QuestionRequest& question, const std::string& sessionId,
                         const std::string& reason) override;
    void driverFirstAskQueued(PromptKind kind, const std::string& sessionId, const HookEvent& event) override;
    void driverPermissionHeadLeft() override;
    void driverPermissionsDrained(const std::string& forSession) override;
    void driverLog(const std::string& text, StatusDriverLogCategory category) override;

    // Ask intake (AppState+AskIntake.cpp).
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

    // Pending-ask presentation (AppState+PendingAsks.cpp).
    void bindDraftKey(const std::string& promptId, const std::string& sessionKey, PromptKind kind,
                      const HookEvent& event, const std::vector<std::string>& questionTexts, bool isSecret,
                      const std::optional<std::string>& nativeDiscriminator) override;
    void driverQuestionDismissed(bool dismissed, const std::string& promptId) override;
    void driverSessionLeavingSurface(const std::string& sessionId) override;

    // ===== Transcripts and Claude Code (Transcripts/, Claude/, ClaudeApp/, Codex/) =====


    // ===== Cards (Store/Cards/) =====
public:
    // Card id sets: computed on demand from the cards and the pins; the change signals follow the
    // refresh.
    Q_PROPERTY(QStringList pinnedSessionIds READ pinnedSessionIdsForViews NOTIFY pinnedSessionIdsChanged)
    Q_PROPERTY(QStringList sealedSessionIds READ sealedSessionIdsForViews NOTIFY sealedSessionIdsChanged)
    Q_PROPERTY(QStringList pendingSessionIds READ pendingSessionIdsForViews NOTIFY pendingSessionIdsChanged)
    Q_SIGNAL void pinnedSessionIdsChanged();
    Q_SIGNAL void sealedSessionIdsChanged();
    Q_SIGNAL void pendingSessionIdsChanged();

    // Archive: the views' forms of a card's archive control and a tab's tidy.
    Q_PROPERTY(int archivedRowCount READ archivedRowCount NOTIFY archivedRowCountChanged)
    using AppStateArchive::archiveSessionByHand;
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
    using AppStateCardActions::answerCardApproval;
    // The views' form; `decision` is "allowOnce", "always" or "deny".
    Q_INVOKABLE bool answerCardApproval(const QString& decision, const QString& promptId, int drawnQueueIndex);
    Q_SIGNAL void cardMenuOpenChanged();


    // ===== Completion, popovers, records and done (Store/Completion/, Store/Popovers/, Store/Records/, Store/Rotation/, Done/) =====


    // ===== Organisation, git facts and persistence (Organization/, Store/GitFacts/, Persistence/) =====


    // ===== Liveness and discovery (Liveness/, Discovery/) =====
    // The restore step keeps the overload for a card not yet in the store.
    using AppStateDiscoveryFollowUps::stampCodexAppBundleFromOwningProcess;


    // ===== Terminal titles and herdr (Terminal/, Herdr/) =====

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
    friend class AppStateDerivedState;
    // -- asks
    friend class AppStatePendingAsks;
    friend class AppStateSurfaceRules;
    friend class AppStateQuestionJumpDestination;
    friend class AppStateQuestionBarName;
    friend class AppStateCarriedAsks;
    //
    // -- transcripts and Claude Code
    friend class AppStateClaudeChildFolds;
    //
    // -- cards
    friend class AppStateCardSets;
    friend class AppStateHiddenSessions;
    friend class AppStateArchive;
    friend class AppStateArchiveUndo;
    friend class AppStatePlacement;
    friend class AppStateCardActions;
    friend class AppStateManualDone;
    friend class AppStateCarriedMarks;
    friend class AppStateSessionNames;
    friend class AppStateAccountTags;
    friend class AppStateRemoteRemoval;
    //
    // -- completion, popovers, records and done
    //
    // -- organisation, git facts and persistence
    //
    // -- liveness and discovery
    friend class AppStateLiveness;
    friend class AppStateVisibility;
    friend class AppStateHeartbeat;
    friend class AppStateDiscovery;
    friend class AppStateDiscoveryFollowUps;
    //
    // -- terminal titles and herdr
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

    void showCompletion(const std::string& sessionId);
    void doShowCompletion(const std::string& sessionId);
    void flashGlanceCompletionIndicator();

    void applyGitProbe(const std::string& sessionId, const std::string& probedCwd,
                       const GitFactsReader::ProbeResult& result);

    // ----- topic signals (AppState.cpp)
    void connectTopicSignals();

    // ----- state
    Sessions sessionStore;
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
    // ===== Herdr witness, roster views and labels (Herdr/AppState+HerdrWitness.cpp,
    // Herdr/AppState+HerdrLabels.cpp) =====

    using WitnessJoinRefresh = torvel::WitnessJoinRefresh;
    using RosterRows = std::map<std::string, HerdrWitnessAgent>;
    using DaemonCodexJumpContext = torvel::DaemonCodexJumpContext;

    // With session discovery; a store the app never installed herdr into runs none.
    void startWitnessSubscriber();
    void stopWitnessSubscriber();
    void requestWitnessRestatement();
    void applyWitnessEvent(const HerdrWitnessSubscriber::Event& event, const std::optional<std::string>& rosterSocketPath);
    // The heartbeat's step: captured panes and socket environments, labels and names.
    void refreshWitnessJoins();
    static WitnessJoinRefresh witnessJoinRefresh(const Sessions& sessions);
    void retireDaemonHostedPaneReadings();

    RosterRows rosterRowsBySession() const;
    std::vector<HerdrWitnessAgent> orderedRosterRows() const;
    bool isDeadPerIsland(const std::string& sessionId) const;
    DaemonCodexJumpContext daemonCodexJumpContext() const;
    void rebuildSessionWorkspaceLabels(const std::optional<RosterRows>& rows);
    void rebuildSessionPaneNames(const std::optional<RosterRows>& rows);
    void rebuildSessionHerdrAccounts(const std::optional<RosterRows>& rows);

    void refreshWorkspaceLabelsIfNeeded(TimePoint now);
    void noteWorkspaceFetchFailure(TimePoint now);
    void refreshTabLabelsIfNeeded(TimePoint now);
    void noteTabFetchFailure(TimePoint now);
    // Names are reconciled and rebuilt in the settings store's defaults.
    void completeTabFetch(const std::optional<std::vector<HerdrTab>>& tabs, TimePoint now);
    // Stored names the tabs no longer show give way; names written after `notNewerThan` stay.
    void reconcileStoredNames(UserDefaults& defaults, std::optional<TimePoint> notNewerThan,
                              const SessionNameStore::ObservedLabel& observedLabel);

    const std::vector<HerdrWitnessAgent>& herdrRoster() const { return herdr.herdrRoster; }
    const std::map<std::string, HerdrWitnessAgent>& herdrRosterByPane() const { return herdr.herdrRosterByPane; }
    const std::optional<std::string>& herdrRosterSocketPath() const { return herdr.herdrRosterSocketPath; }
    const std::optional<bool>& herdrWitnessUsable() const { return herdr.herdrWitnessUsable; }
    const std::map<std::string, std::string>& sessionWorkspaceLabels() const { return herdr.sessionWorkspaceLabels; }
    const std::map<std::string, std::string>& sessionHerdrAccounts() const { return herdr.sessionHerdrAccounts; }
    // herdr's label caches; none in a store the app never installed herdr into.
    const HerdrWorkspaceRoster* workspaceRoster() const { return herdrRosters ? &herdrRosters->workspaceRoster : nullptr; }
    const HerdrTabRoster* tabRoster() const { return herdrRosters ? &herdrRosters->tabRoster : nullptr; }
    WitnessSocketPathBox& witnessSocketPaths() { return *herdr.witnessSocketPaths; }
    const HerdrWitness::Subscriber& witnessSubscriber() const { return herdr.witnessSubscriber; }
    HerdrWitness herdr;

Q_SIGNALS:
    void herdrRosterChanged();
    void herdrRosterSocketPathChanged();
    void pendingWitnessRosterSocketPathChanged();
    void herdrWitnessUsableChanged();
    void sessionWorkspaceLabelsChanged();
    void sessionHerdrAccountsChanged();

private:
    void setPendingWitnessRosterSocketPath(std::optional<std::string> path);
    std::optional<std::string> takePendingWitnessRosterSocketPath();
    void applyWitnessSample(const std::string& sessionId, const WitnessSample& sample);
    void applyWitnessUsable(bool usable);
    void applyWitnessRoster(const std::vector<HerdrWitnessAgent>& rows, const std::optional<std::string>& socketPath);
    void reloadHerdrLabels();

public:
    // ===== Cleanup heartbeat and desktop-app steps (Liveness/AppState+Heartbeat.cpp,
    // Liveness/AppState+NativeAppTurnEnds.cpp) =====

    // The archive undo's entries, newest last, and the receipt whose announcement is owed.
    const ArchiveUndoStack::Entries& archiveUndoStack() const { return archiveUndoValue.entries(); }
    const std::optional<ArchiveUndoReceipt>& archiveUndoOwedAnnouncement() const {
        return archiveUndoValue.owedAnnouncement();
    }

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
