#pragma once

#include "ClaudeCodeIntegration.h"
#include "CodexAlwaysAllowRules.h"
#include "CodexCLIQuestionsController.h"
#include "CodexHookTrust.h"
#include "CodexIntegration.h"
#include "DiagnosticHookEvent.h"
#include "GitBranchInfo.h"
#include "HookIntake.h"
#include "IslandSurface.h"
#include "PromptDraftStore.h"
#include "ProviderTitles.h"
#include "Reminders.h"
#include "SessionDiscovery.h"
#include "SessionListModel.h"
#include "SessionLiveness.h"
#include "SoundPlayer.h"
#include "Status/StatusDriver.h"
#include "TranscriptTailer.h"
#include "UsageState.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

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
class AppState : public QObject, public StatusDriver, public HookIntake {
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

    static constexpr std::size_t maxRecentJumpOutcomes = 50;
    static constexpr std::size_t maxRecentHoverGates = 50;
    static constexpr std::size_t maxRecentHookEvents = DiagnosticHookEvent::maxRecentHookEvents;
    static constexpr int saveDebounceMilliseconds = 2000;
    static constexpr int cleanupIntervalMilliseconds = 3000;

    // `statusClock` is the engine's and the store's now; `doneRecordLog` is kept only while the
    // private done record is switched on. Starts nothing.
    explicit AppState(std::function<TimePoint()> statusClock = [] { return std::chrono::system_clock::now(); },
                      std::shared_ptr<DoneRecordLog> doneRecordLog = nullptr, QObject* parent = nullptr);
    ~AppState() override;
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // Launch: the cleanup heartbeat, the saved cards and the discovery work.
    void startSessionDiscovery();
    // Quit: stops the store's own timers and watchers; a pending save is dropped (the app saves
    // at quit itself).
    void stopSessionDiscovery();
    // Saves the cards and drafts 2 s after the last call.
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
    const IslandSurface& surface() const { return surfaceValue; }
    // Runs the surface's change handling after every assignment, also of an equal value.
    void setSurface(IslandSurface surface);
    const std::set<std::string>& dismissedPermissionSessionIds() const { return dismissedPermissionSessionIdsValue; }
    void setDismissedPermissionSessionIds(std::set<std::string> ids);
    const std::set<std::string>& dismissedQuestionPromptIds() const { return dismissedQuestionPromptIdsValue; }
    void setDismissedQuestionPromptIds(std::set<std::string> ids);
    const std::vector<std::string>& completionQueue() const { return completionQueueValue; }
    void setCompletionQueue(std::vector<std::string> queue);
    bool glanceCompletionActive() const { return glanceCompletionActiveValue; }

    PromptDraftStore& promptDrafts() { return promptDraftStore; }
    const std::set<std::string>& deferredQuestionPromptIds() const { return deferredQuestionPromptIdsValue; }

    // Per-card side records that the topics keep; `driverSessionRemoved` forgets them.
    std::map<std::string, std::function<void()>> settleGraceTasks;  // cancels the card's settle grace
    std::map<std::string, std::string> attachedTranscriptPaths;
    std::map<std::string, TimePoint> modelReadRetryAt;
    std::map<std::string, TimePoint> appCardRestoredAt;

    // The process test the group-close guard uses; by default, whether the pid is alive.
    std::function<bool(std::int32_t pid)> groupCloseProcessIsAlive;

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

    // "Stop", "TaskRoundComplete" or "AfterAgentResponse" on a card still working.
    static bool isRoundEdge(const std::string& normalizedEventName, std::optional<AgentActivity> resultingStatus);
    static constexpr std::string_view roundCompleteSound = "Torvel.RoundComplete";

    // ===== Side effects (AppState+Effects.cpp) =====

    void executeEffect(const SideEffect& effect, const std::string& sessionId) override;
    // The card exists and the panel hides it.
    bool isHiddenCard(const std::string& sessionId) const;
    // A desktop-app card that ends cleanly without a turn start still earns its completion.
    static bool turnStartlessCleanEndEarnsCompletion(const SessionSnapshot& session);

    // ===== Ask bookkeeping and log handles (AppState+AskBookkeeping.cpp) =====

    void abandonQuestion(const QuestionRequest& question, const std::string& sessionId,
                         const std::string& reason) override;
    void driverFirstAskQueued(PromptKind kind, const std::string& sessionId, const HookEvent& event) override;
    void driverPermissionHeadLeft() override;
    void driverPermissionsDrained(const std::string& forSession) override;
    void driverLog(const std::string& text, StatusDriverLogCategory category) override;

    // ===== Store services (AppState+Services.cpp) =====

    // Each outside service has its stand-in until its subsystem exists; tests replace slots.
    SoundPlayer soundPlayer = SoundPlayer::standIn();
    SessionLiveness liveness = SessionLiveness::standIn();
    TranscriptTailer transcriptTailer = TranscriptTailer::standIn();
    SessionDiscovery discovery = SessionDiscovery::standIn();
    ClaudeCodeIntegration claudeCode = ClaudeCodeIntegration::standIn();
    CodexIntegration codex = CodexIntegration::standIn();
    UsageState usage = UsageState::standIn();
    Reminders reminders = Reminders::standIn();
    ProviderTitles providerTitles = ProviderTitles::standIn();
    CodexAlwaysAllowRules codexAlwaysAllowRules = CodexAlwaysAllowRules::standIn();
    CodexHookTrust codexHookTrust = CodexHookTrust::standIn();
    // Absent until the Codex integration makes it.
    CodexCLIQuestionsController* codexCLIQuestionsController = nullptr;
    // Whether Cursor runs every command without asking; read once per card.
    std::function<bool()> detectCursorYoloMode;

    // The name of Claude Code's projects folder for a working folder: space, "/" and every
    // scalar from U+0080 up become "-". The name is always a safe path component: "." and ".."
    // (only a relative folder gives them) become dashes too.
    static std::string claudeProjectDirEncoded(std::string_view path);
    // A name from a payload (a session id, a folder name) may go into a local path only when it
    // is not empty, holds no "/" and no NUL, and is not "." or "..".
    static bool isSafePathComponent(std::string_view name);

    // ===== Ask intake (AppState+AskIntake.cpp) =====

    void handlePermissionRequest(const HookEvent& event, const std::string& promptId,
                                 ReplySlot continuation) override;
    void handleQuestion(const HookEvent& event, const std::string& promptId, ReplySlot continuation) override;
    void handleAskUserQuestion(const HookEvent& event, const std::string& promptId, ReplySlot continuation) override;
    // The user dismissed the visible permission prompt; its connection stays held.
    Q_INVOKABLE void dismissPermissionPrompt();
    std::string peerDisconnectSessionId(const HookEvent& event) override;
    void handlePeerDisconnect(const std::string& sessionId, const std::string& promptId) override;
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

    using TerminalProbe = std::function<bool(const SessionSnapshot& session)>;

    bool showNextPending(const TerminalProbe& isTerminalFrontmost);
    bool showNextPending() { return showNextPending(terminalFrontmostProbe); }
    std::optional<std::string> visiblePromptId(const IslandSurface& on) const;
    std::optional<std::size_t> nextVisiblePermissionIndex() const;
    std::optional<std::size_t> nextVisibleQuestionIndex() const;
    std::optional<QuestionRequest> visibleQuestion(const std::string& forSession) const;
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
    // Sets the surface inside the panel's open animation.
    void openPromptSurface(IslandSurface surface);

    // ===== Question jump destination =====

    // ===== Carried asks =====

    // ===== Process lookup =====

    // ===== Model backfill (AppState+ModelBackfill.cpp) =====

    void backfillModelIfNeeded(const std::string& sessionId);

    // ===== Remote removal =====

    // ===== Derived state (AppState+DerivedState.cpp) =====

    void refreshDerivedState(TimePoint now);
    // Batches that change many cards hold the refresh and replay it once at the outermost release.
    void holdDerivedRefresh() { ++derivedRefreshHoldDepth; }
    void releaseDerivedRefresh();
    std::int64_t derivedStateRefreshCount() const { return derivedStateRefreshCountValue; }
    AgentActivity status() const { return summaryStatus; }
    const std::string& primarySource() const { return summaryPrimarySource; }
    std::int64_t activeSessionCount() const { return summaryActiveSessionCount; }
    std::int64_t totalSessionCount() const { return summaryTotalSessionCount; }
    bool firedReminderStands() const { return firedReminderStandsValue; }
    const std::set<std::string>& focusFinishingSessionIds() const { return focusFinishingSessionIdsValue; }

    // ===== Card id sets (AppState+DerivedState.cpp) =====

    std::set<std::string> hiddenSessionIds() const;

    // ===== Completion queue and glance (AppState+CompletionQueue.cpp) =====

    static constexpr int completionCardMilliseconds = 5000;
    static constexpr int glanceMilliseconds = 600'000;

    void enqueueCompletion(const std::string& sessionId);
    void showNextCompletionOrCollapse();
    void cancelCompletionQueue();

    // ===== Popovers =====

    // ===== Rotation and pill clock (AppState+Rotation.cpp) =====

    static constexpr int rotationIntervalMilliseconds = 5000;
    static constexpr int pillClockIntervalMilliseconds = 30'000;

    std::optional<std::string> mostActiveSessionId() const;
    void startRotationIfNeeded();
    void rotateToNextSession();
    void updatePillClock();
    const std::vector<std::string>& cachedActiveIds() const { return cachedActiveIdsValue; }
    const std::optional<std::string>& rotatingSessionId() const { return rotatingSessionIdValue; }
    int pillClockTick() const { return pillClockTickValue; }

    // ===== Hover-gate and jump records =====

    // ===== Git facts (AppState+GitFacts.cpp) =====

    static constexpr double gitBranchRetrySeconds = 60;

    std::optional<std::string> completedGitProbeCwd(const std::string& forSession) override;
    // Re-reads the card's branch off the main thread when its folder changed, a turn stopped, or
    // a card without a known branch was last probed long enough ago.
    void maybeRefreshGitBranch(const std::string& sessionId, const std::optional<std::string>& cwdBefore,
                               const std::string& normalizedEventName);
    std::map<std::string, std::string> gitProbeCompletedCwd;

    // ===== Host probes (AppState+HostProbes.cpp) =====

    // Whether the session's own terminal tab or pane is the frontmost one.
    TerminalProbe terminalFrontmostProbe;
    // Whether the session's own tab or pane is the visible one of its terminal.
    TerminalProbe sessionTabVisibleProbe;
    // The bundle identifier of the frontmost application, none when unknown.
    std::function<std::optional<std::string>()> frontmostApplicationBundleId;

    static TerminalProbe defaultTerminalFrontmostProbe();
    static TerminalProbe defaultSessionTabVisibleProbe();
    static std::function<std::optional<std::string>()> defaultFrontmostApplicationBundleId();

Q_SIGNALS:
    void sessionsChanged();
    void permissionQueueChanged();
    void questionQueueChanged();
    void activeSessionIdChanged();
    void engagedPromptIdChanged();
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
        if (field == value) return false;
        field = std::move(value);
        Q_EMIT(this->*changed)();
        return true;
    }

    // ----- surface change handling (AppState+SurfaceRules.cpp)
    void surfaceDidChange(const IslandSurface& old);
    void listLeftTheScreen(const IslandSurface& to);
    void replayDeferredQuestion(const std::set<std::string>& among, const TerminalProbe& isTerminalFrontmost);
    void moveQuestionToFront(std::size_t index);

    // ----- completions (AppState+CompletionQueue.cpp)
    void showCompletion(const std::string& sessionId);
    void doShowCompletion(const std::string& sessionId);
    void flashGlanceCompletionIndicator();

    // ----- git facts (AppState+GitFacts.cpp)
    void applyGitProbe(const std::string& sessionId, const std::string& probedCwd,
                       const std::optional<GitBranchInfo>& branch);

    // ----- rotation (AppState+Rotation.cpp)
    void refreshActiveIds();

    // ----- persistence (AppState+Persistence.cpp)
    void restoreSavedSessions();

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
    IslandSurface surfaceValue = IslandSurface::collapsed();
    std::set<std::string> dismissedPermissionSessionIdsValue;
    std::set<std::string> dismissedQuestionPromptIdsValue;
    std::set<std::string> deferredQuestionPromptIdsValue;
    bool islandMenuVerbExitPending = false;
    PromptDraftStore promptDraftStore;
    std::vector<std::string> completionQueueValue;
    bool glanceCompletionActiveValue = false;

    std::map<std::string, PreToolUseRecord> pendingToolUseStore;
    GroupCloseGuard groupCloseGuardValue;
    StatusEngine engine;
    std::shared_ptr<DoneRecordLog> doneRecordLogValue;
    std::vector<DiagnosticHookEvent> recentHookEventRing;
    std::map<std::string, TimePoint> gitBranchCheckedAt;

    int derivedRefreshHoldDepth = 0;
    bool derivedRefreshOwed = false;
    std::int64_t derivedStateRefreshCountValue = 0;
    std::int64_t witnessSessionCountSeen = -1;
    AgentActivity summaryStatus = AgentActivity::idle;
    std::string summaryPrimarySource = "claude";
    std::int64_t summaryActiveSessionCount = 0;
    std::int64_t summaryTotalSessionCount = 0;
    bool firedReminderStandsValue = false;
    std::set<std::string> focusFinishingSessionIdsValue;

    std::vector<std::string> cachedActiveIdsValue;
    std::optional<std::string> rotatingSessionIdValue;
    int pillClockTickValue = 0;

    std::unique_ptr<QTimer> saveTimer;
    std::unique_ptr<QTimer> cleanupTimer;
    std::unique_ptr<QTimer> pillClockTimer;
    std::unique_ptr<QTimer> rotationTimer;
    std::unique_ptr<QTimer> autoCollapseTimer;
    std::unique_ptr<QTimer> glanceDismissTimer;

    // ----- view accessors
    QString activeSessionIdForViews() const;
    QString engagedPromptIdForViews() const;
    QString surfaceKindForViews() const;
    QString surfaceSessionIdForViews() const;
    QStringList dismissedPermissionSessionIdsForViews() const;
    QStringList completionQueueForViews() const;
    QString statusForViews() const;
    QString primarySourceForViews() const;
    int activeSessionCountForViews() const { return static_cast<int>(summaryActiveSessionCount); }
    int totalSessionCountForViews() const { return static_cast<int>(summaryTotalSessionCount); }
    QStringList focusFinishingSessionIdsForViews() const;
    QString rotatingSessionIdForViews() const;
};

} // namespace torvel
