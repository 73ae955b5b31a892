#pragma once

#include "TorvelCore/AccountUsage/Accounts/SessionAccountObservation.h"
#include "TorvelCore/Session/ChatMessage.h"
#include "TorvelCore/Claude/ClaudeAgentList.h"
#include "TorvelCore/Git/SessionGitFacts.h"
#include "TorvelCore/Session/SessionTitleSource.h"
#include "TorvelCore/Status/AgentActivity.h"
#include "TorvelCore/Status/BackgroundTask.h"
#include "TorvelCore/Status/Done/DoneActivityFrontier.h"
#include "TorvelCore/Status/FailureInfo.h"
#include "TorvelCore/Status/FlareEvidence.h"
#include "TorvelCore/Status/LimitStall.h"
#include "TorvelCore/Status/Done/ManualDoneLift.h"
#include "TorvelCore/Status/OpenPrompt.h"
#include "TorvelCore/Organization/Projects/ProjectAssociation.h"
#include "TorvelCore/Status/PromptKind.h"
#include "TorvelCore/Status/Progress/ReapedSubagentDeath.h"
#include "TorvelCore/Status/Driver/ServerWait.h"
#include "TorvelCore/Status/SessionRestPhase.h"
#include "TorvelCore/Status/Engine/StatusSideState.h"
#include "TorvelCore/Status/Progress/SubagentProgress.h"
#include "TorvelCore/Session/SubagentState.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Transcripts/TailErrorRecord.h"
#include "TorvelCore/Session/ToolHistoryEntry.h"
#include "TorvelCore/Support/TorvelClock.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// The whole state of one agent session. A plain value: copies never share state.
struct SessionSnapshot {
    // ==== Stored fields, creation, bounded lists, predicates, title and display ====

    // Length of `recentMessages`; every writer of the message list passes it as `maxCount`.
    static constexpr std::int64_t recentMessageWindow = 10;
    // First and largest tail window when `recentMessages` is rebuilt from a transcript file.
    static constexpr std::uint64_t recentTailWindowBytes = 262144;
    static constexpr std::uint64_t recentTailWindowCap = 2097152;

    AgentActivity status = AgentActivity::idle;
    std::vector<OpenPrompt> openPrompts;
    std::optional<FailureInfo> failure;
    bool failureAcknowledged = false;
    bool flareSuppressed = false;
    std::optional<FlareEvidence> flareEvidence;
    std::optional<FlareEvidence> pendingFlareEvidence;  // waits for a transcript-tail sniff
    std::vector<std::string> recordedSubagentDeaths;    // reasons not yet accounted for, in order
    bool isTombstone = false;
    bool turnEndSeen = false;
    bool turnEndStamped = false;
    bool unobservedRestPending = false;
    std::optional<std::string> claudeTurnPromptId;
    std::optional<TimePoint> claudeTurnStartedAt;
    std::set<std::string> pendingInterruptAskIds;
    std::int64_t elicitationsOutstanding = 0;
    bool elicitationHooksSeen = false;
    std::vector<BackgroundTask> backgroundTasks;
    std::set<std::string> monitorTaskIds;
    StatusSideState sideState = StatusSideState::none;
    std::optional<TailErrorRecord> lastTailError;
    std::optional<LimitStall> limitStall;
    std::optional<ServerWait> serverWait;
    TimePoint enteredBucketAt{};  // the card's time-in-state clock counts from it
    std::optional<std::string> witnessStatus;
    std::optional<TimePoint> witnessSince;
    bool witnessIsStandIn = false;
    bool witnessMarkerBacked = false;
    bool witnessBlockedHysteresis = false;
    bool needsYouDismissLatch = false;
    bool parked = false;
    std::optional<TimePoint> reminderDueAt;
    std::optional<TimePoint> reminderFiredAt;
    bool archived = false;
    std::optional<TimePoint> archivedAt;
    bool archivedByTidy = false;
    std::optional<SessionRestPhase> manualRestPhase;
    bool witnessOnlyRunning = false;

private:
    // Reached only through `childTaskRunning()` and `setChildTaskRunning`, which keep the episode
    // children in step with it.
    bool childTaskRunning_ = false;

public:
    std::set<std::string> childTaskEpisodeChildren;
    bool childTaskWorkingObserved = false;
    std::set<std::string> dismissedChildTaskWaits;
    std::optional<TimePoint> postStopSuppressionUntil;
    std::optional<std::string> currentTool;
    std::optional<std::string> toolDescription;
    TimePoint lastActivity{};
    std::optional<std::string> cwd;
    std::optional<std::string> model;
    bool coworkAuditDriven = false;
    std::optional<std::string> coworkPendingToolName;
    std::optional<std::string> coworkQuestionHeader;
    std::optional<std::string> coworkTitle;
    std::vector<std::string> coworkFolderPaths;
    std::optional<std::string> claudechatTitle;
    bool claudechatEndsWithQuestion = false;
    std::optional<TimePoint> claudechatLastActivityAt;
    std::optional<std::string> permissionMode;
    std::vector<ToolHistoryEntry> toolHistory;  // oldest first
    std::int64_t totalToolCallCount = 0;        // also counts calls that left the history
    std::map<std::string, SubagentState> subagents;  // keyed by agent id
    std::optional<SubagentProgress> subagentProgress;
    std::optional<SubagentProgress> subagentProgressPresentation;
    std::optional<ProjectAssociation> projectAssociation;
    std::optional<DoneActivityFrontier> doneActivityFrontier;
    std::set<std::string> closedSubagentIds;
    std::map<std::string, ReapedSubagentDeath> reapedSubagentDeaths;  // keyed by agent id
    TimePoint startTime{};
    std::optional<std::string> lastUserPrompt;
    std::optional<std::string> lastAssistantMessage;
    std::optional<std::string> transcriptPath;
    std::optional<std::string> cursorPendingQuestion;
    std::optional<std::string> codexQuestionHeader;
    bool codexWaitRaisedFromAppRollout = false;
    std::vector<ChatMessage> recentMessages;  // oldest first
    std::optional<std::string> termApp;
    std::optional<std::string> itermSessionId;
    std::optional<std::string> ttyPath;
    std::optional<std::string> kittyWindowId;
    std::optional<std::string> tmuxPane;
    std::optional<std::string> tmuxClientTty;
    std::optional<std::string> tmuxEnv;
    std::optional<std::string> termBundleId;
    bool codexAppBundleIsProcessGuess = false;
    bool codexAppHookProvenance = false;
    bool codexTerminalHook = false;
    std::optional<bool> codexDaemonHosted;  // nothing until a reading decides
    std::optional<std::string> codexParentThreadId;
    std::optional<std::string> cmuxSurfaceId;
    std::optional<std::string> cmuxWorkspaceId;
    std::optional<std::string> zellijPaneId;
    std::optional<std::string> zellijSessionName;
    std::optional<std::string> weztermPaneId;
    std::optional<std::string> supersetWorkspaceId;
    std::optional<std::string> supersetPaneId;
    std::map<std::string, std::string> capturedEnvironment;
    std::map<std::string, std::string> inheritedEnvironment;
    bool inheritedEnvironmentIsProcessGuess = false;
    std::optional<std::string> claudeStore;
    std::optional<SessionAccountObservation> accountFirst;
    std::optional<SessionAccountObservation> accountLatest;
    bool accountSignedOut = false;
    std::optional<std::string> entrypoint;
    std::optional<std::string> codexOriginator;
    std::optional<TimePoint> lastRealInteractionAt;
    std::optional<TimePoint> reappearedAt;
    std::optional<TimePoint> lastStirAt;
    bool turnStartedByHuman = true;  // false when a machine wake started the turn
    std::optional<std::int32_t> cliPid;
    std::optional<TimePoint> cliStartTime;  // with `cliPid`, survives pid reuse
    std::string source = "claude";
    bool interrupted = false;
    bool taskRoundEnded = false;
    std::optional<std::string> sessionTitle;
    std::optional<SessionTitleSource> sessionTitleSource;
    std::optional<std::string> claudeAgentListName;
    bool claudeAgentListOnly = false;
    std::optional<ClaudeAgentList::Identity> claudeAgentListIdentity;
    ClaudeAgentList::Activity claudeAgentListActivity = ClaudeAgentList::Activity::unknown;
    std::optional<TimePoint> claudeAgentListCheckedAt;
    bool claudeAgentListBackground = false;
    std::optional<ClaudeAgentList::TerminalWitness> claudeAgentListTerminal;
    std::optional<ClaudeAgentList::DesktopHost> claudeAgentListDesktopHost;
    bool claudeAgentListGone = false;
    std::optional<std::string> herdrTabLabel;
    std::optional<std::string> herdrTerminalTitle;
    std::optional<std::string> terminalTabTitle;
    std::optional<std::string> userDisplayName;
    std::optional<std::string> providerSessionId;
    std::optional<std::string> remoteHostId;
    std::optional<std::string> remoteHostName;
    std::optional<bool> isYoloMode;  // nothing until read
    std::optional<std::string> gitBranch;
    bool gitIsWorktree = false;
    std::optional<SessionGitFacts> gitFacts;
    bool manuallyDone = false;
    bool sealVetoed = false;
    bool exitSealed = false;
    bool declaredDone = false;

    // Without a start time the clock gives it; `enteredBucketAt` and `lastActivity` always take
    // their own later readings, in that order.
    SessionSnapshot(std::optional<TimePoint> startTime, const TorvelClock& clock);

    // Restamps `startTime`, `enteredBucketAt` and `lastActivity` from three readings, in that order.
    void stampBirth(const TorvelClock& clock);

    bool childTaskRunning() const { return childTaskRunning_; }
    // Every store of false ends the child-task episode, also when it was already false.
    void setChildTaskRunning(bool running);

    // Bounded lists: the oldest entries leave first.
    void addRecentMessage(ChatMessage message, std::int64_t maxCount);
    // `position` is clamped to the list; a message inserted at the front of a full list leaves at once.
    void insertRecentMessage(ChatMessage message, std::size_t position, std::int64_t maxCount);
    void recordTool(std::string tool, std::optional<std::string> description, bool success,
                    std::optional<std::string> agentType, std::int64_t maxHistory, const TorvelClock& clock);

    // Predicates.
    std::int64_t activeSubagentCount() const;
    bool holdsBackgroundWork() const;
    bool holdsYoungBackgroundWork(TimePoint at, double restAfter) const;
    bool reminderHasRung() const;
    bool reminderIsSet() const;
    bool standsOnPlate() const;
    bool isRemote() const;
    bool claudeAgentListSuppressesStateWord() const;
    // Whether the card stays although its entry is missing from Claude Code's agent list.
    bool retainsMissingClaudeAgentListSession() const;
    // A subagent's event or a task notification wakes a turn that no person started.
    static bool isMachineWokenTurn(std::optional<std::string_view> prompt, std::optional<std::string_view> agentId);

    // Status questions.
    // `finishedFlare` or `idle`.
    bool isAtRest() const;
    bool holdsUnseenFailure() const;
    // Permission when any open ask is one, else question when any is one.
    std::optional<PromptKind> displayedPromptKind() const;
    bool isWaitingOnPermission() const;
    bool isWaitingOnQuestion() const;
    // Reaped deaths that neither a usage limit nor a server error explains.
    std::int64_t stoppedSubagentCount() const;

    // Status mutators. Only a change of bucket restamps `enteredBucketAt`; any activity but
    // `needsInput` drops the open asks, any but `finishedFlare` drops the flare evidence.
    void setStatus(AgentActivity status, TimePoint at);
    // Appends the ask unless one with its id is open; the session needs input either way.
    void openPrompt(const OpenPrompt& prompt, TimePoint at);

    // Ids for asks that carry none of their own.
    static std::string legacyPromptId(PromptKind kind, std::string_view sessionId);
    static std::string notificationPromptId(std::string_view sessionId);
    static std::string elicitationPromptId(std::string_view sessionId);
    static std::string witnessPromptId(std::string_view sessionId);
    static std::string childTaskPromptId(std::string_view childSessionId);

    // Card title.
    enum class SessionTitleRung {
        cowork,
        claudechat,
        userRename,
        agentName,
        tabLabel,
        sessionTitle,
        terminalTitle,
        junkAgentName,
        cwdLeaf,
    };
    struct ResolvedCardTitle {
        std::string title;  // never empty
        SessionTitleRung rung = SessionTitleRung::cwdLeaf;
        bool operator==(const ResolvedCardTitle&) const = default;
    };
    ResolvedCardTitle resolvedCardTitle(std::optional<std::string_view> herdrPaneName) const;
    std::string cardTitle(std::optional<std::string_view> herdrPaneName) const;
    // A bare folder label says less than the session id, so the id stands in for it.
    std::string displayTitle(std::string_view sessionId, std::optional<std::string_view> herdrPaneName) const;
    std::optional<std::string> sessionLabel() const;
    std::string displaySessionId(std::string_view sessionId) const;
    std::string displayName() const;
    std::optional<std::string> remoteDisplayName() const;
    bool showsCardIdBadge() const;

    // Terminal, model and subtitle display.
    std::optional<std::string> terminalName() const;
    bool isIDETerminal() const;
    bool isNativeAppMode() const;
    static bool isPlaceholderModel(std::string_view model);
    std::optional<std::string> shortModelName() const;
    std::optional<std::string> modelChipText() const;
    std::optional<std::string> coworkModelChipText() const;
    bool showsCoworkPresenceChip() const;
    static constexpr std::string_view coworkPresenceSubtitle = "active";
    TimePoint cardClockReference(TimePoint defaultReference) const;
    void adoptCodexAppBundle(const SessionSnapshot& from);
    void inheritCodexAppBundleIfUnset(const SessionSnapshot& from);
    bool isCodex() const;
    bool isClaude() const;
    std::optional<std::string> subtitle() const;

    // ==== Subagent progress ====
    // Seeds a ledger for the batch "conversation" from the subagents and deaths already known;
    // a ledger already present is left as it is.
    void migrateObservedSubagentProgress();
    // Records that the subagent left, as a fact of `kind`; nothing without a ledger entry for it.
    void observeSubagentProgressRemoval(std::string_view agentID, ProgressFactKind kind);
    // The roster of subagents can no longer be trusted: running entries become unconfirmed.
    void observeSubagentRosterLost();
    // Records a subagent's hook in the ledger under its "observed:" entry; only the hook names that
    // say something about a child's life are taken.
    void observeSubagentProgressHook(std::string_view agentID, std::string_view eventName,
                                     std::optional<std::string_view> typeLabel);
    // Folds another card's ledger into this one; with no ledger of its own the card takes it whole.
    void mergeSubagentProgress(const std::optional<SubagentProgress>& from);

    // ==== Hook metadata and terminal identity ====
    // Fills only the terminal coordinates that are still absent, from non-empty values.
    void fillTerminalFields(const std::map<std::string, std::string>& fromEnvironment);
    // Drops every terminal coordinate: they name a terminal that is not the card's own.
    void forgetTerminalIdentity();

    // ==== Done and reminder rules ====
    // Clears the manual done mark; a human prompt also starts a new human episode on the done
    // frontier, so earlier work no longer needs an attributed completion.
    void liftManualDone(ManualDoneLift reason);
    // Clears the manual done mark when a turn has just started: the card went from resting to working.
    void liftManualDoneOnTurnStart(AgentActivity from);
    // Carries the done decision of another snapshot of the same conversation onto this one: the
    // later decision wins, then the frontier that has seen further; a tie keeps a veto, and keeps
    // a manual mark only when both sides carry it.
    void mergeDoneDecision(const SessionSnapshot& from);
    // Remote, vanished agent-list, tombstoned and exit-sealed cards hold no reminder.
    bool canHoldReminder() const;

    // ==== Agent sources ====
    // The agent kinds the app knows by name; custom ones come from the user's document.
    static const std::set<std::string>& supportedSources();
    // Agents that run inside an IDE application rather than a terminal.
    static const std::set<std::string>& ideHostSources();
    // Sources whose turn-ending events the reducer treats as completions.
    static const std::set<std::string>& ideCompletionSources();
    // The Gemini family: its pre-tool hook is where it waits for a permission answer, which it
    // reads in a form of its own.
    static const std::set<std::string>& geminiFamilySources();
    // Sources whose hooks name a log of a form of their own, whose user messages would read as a
    // transcript's while its replies would not: the transcript reader does not follow it.
    static const std::set<std::string>& ownLogFormSources();
    static constexpr std::string_view customCLIConfigsKey = "custom_cli_configs_v1";
    // The source ids of the custom agents document as the provider hands it out now.
    static std::set<std::string> loadCustomSources();
    // The canonical id for any spelling of a source, or nothing for an unknown one.
    static std::optional<std::string> normalizedSupportedSource(std::optional<std::string_view> raw);
    // The label a card shows for a source id; empty only for an empty id.
    static std::string sourceDisplayLabel(std::string_view source);
    // Source to display label of the agents the app knows by itself.
    static const std::map<std::string, std::string, std::less<>>& builtInSourceLabels();
    // The label of this session's own source.
    std::string sourceLabel() const;

    // ==== Project folder labels and usable titles ====
    static std::optional<std::string> projectFolderLabel(std::optional<std::string_view> from);
    static std::optional<std::string> projectFolderPath(std::optional<std::string_view> from);
    // The project leaf of a path inside the Cursor projects folder; answers are kept for the process.
    static std::optional<std::string> displayNameLeafFromCursorProjectsPath(std::string_view path);
    static std::optional<std::string> peelEncodedProjectTailBeforeMetadataDir(std::string_view encodedName);
    static std::optional<std::string> peelProjectNameBeforeMetadataDir(std::string_view in, std::string_view leaf);
    // The home folder or an agent metadata folder directly inside it says nothing about the project.
    static bool isUnhelpfulHookCwd(std::string_view cwd);
    static bool isHomeDirectoryBasename(std::string_view name, std::string_view cwd);
    static const std::set<std::string>& agentMetadataDirNames();
    static const std::set<std::string>& herdrLaunchKinds();
    static const std::set<std::string>& terminalStatusGlyphs();
    static const std::set<std::string>& genericTerminalBanners();
    static std::optional<std::string> usableHerdrPaneName(std::optional<std::string_view> name);
    static bool isJunkAgentName(std::string_view name);
    static std::optional<std::string> usableTabLabel(std::optional<std::string_view> label);
    static std::optional<std::string> usableTerminalTitle(std::optional<std::string_view> title);
    // The project folder label of this session's working folder, or "Session".
    std::string projectDisplayName() const;

    // ==== Host inputs: the custom-CLI provider ====
    // Hands out the stored custom agents document; the bridge installs none.
    using CustomCLIConfigsProvider = std::function<std::optional<Bytes>()>;
    static CustomCLIConfigsProvider customCLIConfigsProvider();
    static void setCustomCLIConfigsProvider(CustomCLIConfigsProvider provider);
};

} // namespace torvel
