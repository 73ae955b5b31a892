#pragma once

// The shared state, the status driver's answers and the derived state, bases of the store's plain side.
#include "Torvel/Store/AppStateDerivedState.h"
#include "Torvel/Store/AppStateSharedState.h"
#include "Torvel/Store/AppStateStatusDriver.h"
#include "Torvel/Store/StoreChange.h"

#include "Torvel/HookServer/DiagnosticHookEvent.h"
#include "TorvelCore/Session/CardRevisions.h"
#include "TorvelCore/Support/SaveDebounce.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QString;
class QObject;
class QTimer;

namespace torvel {

class AppState;
class UserDefaults;
class AlwaysAllowMemory;
class AppAskAutoOpen;
class Archive;
class ArchiveUndo;
class AskIntake;
class CardAccountProbe;
class CardActions;
class CardIdSets;
class CardSets;
class CardEngagement;
class CarriedAsks;
class CarriedMarks;
class ClaudeAgentListCards;
class ClaudeAgentListLinks;
class ClaudeApp;
class ClaudeChildTasks;
class ClaudeTwinFold;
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
class JumpRecords;
class JustDoneCards;
class ListReports;
class Heartbeat;
class Liveness;
class HerdrWitness;
class HiddenSessions;
class HostProbes;
class ManualDone;
class ModelBackfill;
class ClinePromptBackfill;
class NeedsYouShortcut;
class PendingAsks;
class PanelAffinityPasses;
class PanelArrangement;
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
struct StoreWatchers;
struct StoreComponents;
struct StoreServices;
class SubagentFolding;
class SurfaceRules;
class SettleSounds;
class ShownAsks;
struct StoreLiveness;
class TranscriptDelta;
class TranscriptQuestions;
class TranscriptTailer;
class SubagentProgressCards;
class TerminalTabTitles;
class UsageState;
class UsageUpkeep;
class Visibility;
class Placement;
class ProcessLookup;
class SessionNames;

// The store's plain side: the components it owns, each reached as `store.component()` with its
// own header included (docs/Layout.md maps them), the state they share, the status driver's
// answers, the derived state and the store's lifecycle. The components' hosts (`Store/Hosts/`)
// are written against this class; `AppState` adds only what moc and the views need, so only
// those see its header.
class StoreCore : public AppStateSharedState, public AppStateStatusDriver, public AppStateDerivedState {
    // First of the store's own members, so every later one may use the components and they outlive it.
    std::unique_ptr<StoreComponents> components;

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
    // Which ask a surface shows, as its readers see it (Store/Asks/ShownAsks.h).
    const ShownAsks& shownAsks() const;
    AskIntake& askIntake();
    const AskIntake& askIntake() const;
    AlwaysAllowMemory& alwaysAllowMemory();
    const AlwaysAllowMemory& alwaysAllowMemory() const;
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
    // What the rest of the store asks of those cards (Claude/ClaudeAgentListLinks.h).
    ClaudeAgentListLinks& claudeAgentListLinks();
    const ClaudeAgentListLinks& claudeAgentListLinks() const;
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
    // The desktop apps: the Claude desktop app and Cowork (the desktop-app signals, the chat cards,
    // the store reads, the Cowork cards, the window observer and the blind notice), and the
    // auto-open for their asks
    ClaudeApp& claudeApp();
    const ClaudeApp& claudeApp() const;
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
    // The same sets as their readers see them (Store/Cards/CardIdSets.h).
    const CardIdSets& cardIdSets() const;
    CarriedMarks& carriedMarks();
    const CarriedMarks& carriedMarks() const;
    HiddenSessions& hiddenSessions();
    const HiddenSessions& hiddenSessions() const;
    ManualDone& manualDone();
    const ManualDone& manualDone() const;
    Placement& placement();
    const Placement& placement() const;
    // The panel's arrangement that placement keeps (Organization/PanelArrangement.h).
    PanelArrangement& panelArrangement();
    const PanelArrangement& panelArrangement() const;
    RemoteRemoval& remoteRemoval();
    const RemoteRemoval& remoteRemoval() const;
    SessionNames& sessionNames();
    const SessionNames& sessionNames() const;
    // Panel organisation
    PanelOrganization& panelOrganization();
    const PanelOrganization& panelOrganization() const;
    // The passes the rest of the store sets off (Organization/PanelAffinityPasses.h).
    PanelAffinityPasses& panelAffinityPasses();
    const PanelAffinityPasses& panelAffinityPasses() const;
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
    // The jump records, as the views read them (Store/Records/JumpRecords.h).
    const JumpRecords& jumpRecords() const;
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
    // The pieces liveness works through (Liveness/StoreLiveness.h).
    StoreLiveness& livenessPieces();
    const StoreLiveness& livenessPieces() const;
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
    ClinePromptBackfill& clinePromptBackfill();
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
    // Usage: the usage readings and the asks, the accounts and the cards' account tags and probe
    UsageState& usage();
    const UsageState& usage() const;
    // What the rest of the app asks of the meters (Usage/UsageUpkeep.h).
    UsageUpkeep& usageUpkeep();
    const UsageUpkeep& usageUpkeep() const;
    // The meters as the object the views bind to.
    QObject& usageObject();
    CardAccountProbe& cardAccountProbe();
    const CardAccountProbe& cardAccountProbe() const;

    // ===== State and lifecycle (StoreComponents.cpp, AppState.cpp, AppState+Persistence.cpp) =====

    static constexpr std::size_t maxRecentHookEvents = DiagnosticHookEvent::maxRecentHookEvents;
    static constexpr int saveDebounceMilliseconds = 2000;
    static constexpr int saveCeilingMilliseconds = 5000;

    StoreCore(const StoreCore&) = delete;
    StoreCore& operator=(const StoreCore&) = delete;

    // The store's observable face, whose signals the views bind to.
    AppState& appState();
    const AppState& appState() const;
    // The store as the object its components' timers, callbacks and connections die with.
    QObject& context();
    // Tells the views of a change through the store's matching notify signal, so a host need not
    // see the Qt face.
    void announce(StoreChange change);
    // The archive undo's passing notice, for the screen reader and the toast.
    void announceArchiveUndo(const QString& text);

    // Launch: the cleanup heartbeat, the saved cards and the discovery work.
    void startSessionDiscovery();
    // Quit: stops the store's own timers and watchers; a pending save is dropped (the app saves
    // at quit itself).
    void stopSessionDiscovery();
    // The store's own watchers of the desktop apps and Codex, which the app starts at launch and
    // stops at quit.
    StoreWatchers ownWatchers();
    // Saves the cards and drafts 2 s after the last call, and within 5 s of the first call that
    // found no save waiting.
    void scheduleSave();
    // The save the debounce ends in, also run by the app at quit.
    void saveNow();
    // One tick of the 3-second cleanup heartbeat (AppState+Cleanup.cpp): the status clock's
    // time-driven changes, the liveness work's sweeps, archive retention, the pending tool uses,
    // then one derived refresh.
    void cleanupIdleSessions();

    // The process test the group-close guard uses; by default, whether the pid is alive.
    std::function<bool(std::int32_t pid)> groupCloseProcessIsAlive;

    // ===== Side effects (AppState+Effects.cpp) =====

    bool isHiddenCard(const std::string& sessionId) const;
    // The same of the card in hand (`card` is the store's own entry for `sessionId`).
    bool isHiddenCard(const std::string& sessionId, const SessionSnapshot& card) const;

    // Codex CLI questions answered from the panel (AppState+CodexCLIQuestions.cpp): makes the
    // controller on the first call, points `codexCLIQuestionsController` at it and follows the
    // switch every time.
    CodexCLIQuestionsController& startCodexCLIQuestions();
    // Whether a Codex CLI question's card says that answering here lets Codex go on in the background.
    bool codexQuestionOffersBackgroundNote(const std::string& promptId) const;
    // The name the card shows for the session; none for a missing session, or for one whose card
    // would read only the fallback title and that has no working folder.
    std::optional<std::string> resolvedSessionName(const std::string& sessionId) const;
    // Whether Cursor runs every command without asking; read once per card.
    std::function<bool()> detectCursorYoloMode;

    // ===== Card revisions and the pill's pinned facts (TorvelCore/Session/CardRevisions.h, Store/Rotation/PinnedPillFacts.h) =====

    // Moves whenever the card may have changed; `sessions()` moves every card's.
    std::uint64_t cardRevision(const std::string& sessionId) const { return cardRevisions.of(sessionId); }
    CardRevisions cardRevisions;

protected:
    // Made by the observable store, as the plain side under it.
    StoreCore(std::function<TimePoint()> statusClock, std::shared_ptr<DoneRecordLog> doneRecordLog,
              std::shared_ptr<UserDefaults> organizationDefaults);
    ~StoreCore();

private:
    std::unique_ptr<CodexCLIQuestionsHost> makeCodexCLIQuestionsHost();
    std::unique_ptr<CodexCLIQuestionsHost> codexCLIQuestionsHost;
    std::unique_ptr<CodexCLIQuestionsController> codexCLIQuestions;

    // ----- the save debounce (AppState+Persistence.cpp)
    std::unique_ptr<QTimer> saveTimer;
    SaveDebounce saveDebounce{saveDebounceMilliseconds / 1000.0, saveCeilingMilliseconds / 1000.0};
    // When the waiting save is due, on the steady clock in seconds; the timer may be set earlier.
    double saveDueAt = 0;
    void armSaveTimer(double now);
};

} // namespace torvel
