/*
 * Builds the store's components with the hosts they reach the store through, ties them together,
 * and starts and stops their work. The store owns them through one pointer and hands them out by
 * accessor, sometimes one object under several interfaces. Its constructor hangs callbacks on some
 * components, so that one part reaches another through the store. Starting brings the saved cards
 * back before it asks for a scan, then settles the panel organization and refreshes what is
 * derived from the cards. Stopping cancels running work and ends the timers and monitors.
 */
#include "Torvel/Store/StoreComponents.h"

#include "Torvel/ClaudeApp/ClaudeApp.h"
#include "Torvel/ClaudeApp/ClaudeAppHost.h"
#include "Torvel/ClaudeApp/ClaudeStoreReads.h"
#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "Torvel/Codex/CodexCLIQuestionsHost.h"
#include "Torvel/Creatures/CreatureSeatFacts.h"
#include "Torvel/Installer/CursorYoloMode.h"
#include "Torvel/Organization/PanelProjectRuntime.h"
#include "Torvel/Persistence/SessionPersistence.h"
#include "Torvel/Store/Hosts/Claude/ClaudeAppStoreHost.h"
#include "Torvel/Store/Hosts/SettleSoundsStoreHost.h"
#include "Torvel/Store/Hosts/StoreHosts.h"
#include "Torvel/Store/Hosts/UsageStoreHost.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/StoreWatchers.h"
#include "Torvel/Usage/UsageState.h"
#include "TorvelCore/Session/SessionNameStore.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <csignal>

namespace torvel {

namespace {

// A pid that exists, ours or another user's.
bool processIsAlive(std::int32_t pid) {
    // Zero and negative pids must stop here: kill reads them as process groups, or as every
    // process it may signal, so 0 would ask about our own group and come back alive.
    if (pid <= 0) return false;
    // Signal 0 delivers nothing and only checks the target. EPERM means the process exists but
    // belongs to someone we may not signal, so it counts as alive. The `||` reads errno only after
    // kill has failed, when its value belongs to this call.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

// Members are initialized in the order the class declares them, whatever the order written here.
// So `cards` must be declared before the hosts that are given `*cards`, and `usageHost` before
// `usage`, which is built on it. The store's own `components` pointer is not set until this
// constructor returns, so a host may keep the store reference while it is being made but must not
// call an accessor such as `store.rotation()` yet.
StoreComponents::StoreComponents(StoreCore& store)
    : cards(makeStoreCards(store)),
      alwaysAllowMemoryHost(makeAlwaysAllowMemoryHost(store)),
      appAskAutoOpenHost(makeAppAskAutoOpenHost(store, *cards)),
      carriedAsksHost(makeCarriedAsksHost(store, *cards)),
      archiveHost(makeArchiveHost(store, *cards)),
      archiveUndoHost(makeArchiveUndoHost(store, *cards)),
      cardActionsHost(makeCardActionsHost(store, *cards)),
      cardSetsHost(makeCardSetsHost(store, *cards)),
      codexAppServerHost(makeCodexAppServerHost(store, *cards)),
      codexExecChildrenHost(makeCodexExecChildrenHost(store)),
      hiddenSessionsHost(makeHiddenSessionsHost(store, *cards)),
      claudeAgentListCardsHost(makeClaudeAgentListCardsHost(store, *cards)),
      claudeChildTasksHost(makeClaudeChildTasksHost(store, *cards)),
      claudeTwinFoldHost(makeClaudeTwinFoldHost(store, *cards)),
      codexSubagentsHost(makeCodexSubagentsHost(store, *cards)),
      cardEngagementHost(makeCardEngagementHost(store, *cards)),
      completionsHost(makeCompletionsHost(store, *cards)),
      gitFactsHost(makeGitFactsHost(store, *cards)),
      clinePromptBackfillHost(makeClinePromptBackfillHost(store, *cards)),
      justDoneCardsHost(makeJustDoneCardsHost(store, *cards)),
      listReportsHost(makeListReportsHost(store, *cards)),
      herdrWitnessHost(makeHerdrWitnessHost(store, *cards)),
      discoveryComponentHost(makeDiscoveryComponentHost(store, *cards)),
      discoveryFollowUpsHost(makeDiscoveryFollowUpsHost(store, *cards)),
      heartbeatHost(makeHeartbeatHost(store, *cards)),
      livenessHost(makeLivenessHost(store, *cards)),
      manualDoneHost(makeManualDoneHost(store, *cards)),
      panelOrganizationHost(makePanelOrganizationHost(store, *cards)),
      pendingAsksHost(makePendingAsksHost(store, *cards)),
      needsYouShortcutHost(makeNeedsYouShortcutHost(store)),
      placementHost(makePlacementHost(store, *cards)),
      questionJumpDestinationsHost(makeQuestionJumpDestinationsHost(store, *cards)),
      remindersHost(makeRemindersHost(store)),
      remoteRemovalHost(makeRemoteRemovalHost(store, *cards)),
      restoreHost(makeRestoreHost(store, *cards)),
      sessionNamesHost(makeSessionNamesHost(store, *cards)),
      popoversHost(makePopoversHost(store, *cards)),
      recordsHost(makeRecordsHost(store, *cards)),
      rotationHost(makeRotationHost(store, *cards)),
      subagentFoldingHost(makeSubagentFoldingHost(store)),
      surfaceRulesHost(makeSurfaceRulesHost(store, *cards)),
      terminalTabTitlesHost(makeTerminalTabTitlesHost(store, *cards)),
      transcriptDeltaHost(makeTranscriptDeltaHost(store, *cards)),
      transcriptQuestionsHost(makeTranscriptQuestionsHost(store)),
      transcriptTailerHost(makeTranscriptTailerHost(store, *cards)),
      visibilityHost(makeVisibilityHost(store, *cards)),
      settleSounds(makeSettleSoundsHost(store)),
      providerTitles(makeProviderTitles(store)),
      claudeAppHost(std::make_unique<ClaudeAppStoreHost>(store)),
      usageHost(std::make_unique<UsageStoreHost>(store)),
      usage(*usageHost, UsageSelectionStore{SettingsStore::defaults()}),
      cardAccountProbeHost(std::make_unique<UsageStoreHost>(store)) {}

// Defaulted here, where the host classes are included, rather than where the class is declared.
// Members go in the reverse of their declaration order, so a component declared after its host is
// destroyed while that host still stands.
StoreComponents::~StoreComponents() = default;

// The store's one accessor form, `store.component()`.
StoreCards& StoreCore::cards() { return *components->cards; }
// A const pointer to the components still gives mutable ones, so it is the const return type of
// these overloads that keeps a const store's components read-only. A new pair needs the const
// written on both sides.
const StoreCards& StoreCore::cards() const { return *components->cards; }
StoreServices& StoreCore::services() { return components->services; }
const StoreServices& StoreCore::services() const { return components->services; }
SurfaceRules& StoreCore::surfaceRules() { return components->surfaceRules; }
const SurfaceRules& StoreCore::surfaceRules() const { return components->surfaceRules; }
PendingAsks& StoreCore::pendingAsks() { return components->pendingAsks; }
const PendingAsks& StoreCore::pendingAsks() const { return components->pendingAsks; }
// The same object as `pendingAsks()`, seen through a narrower interface, so whatever changes there
// shows here at once. There is no second copy to keep in step.
const ShownAsks& StoreCore::shownAsks() const { return components->pendingAsks; }
AskIntake& StoreCore::askIntake() { return components->askIntake; }
const AskIntake& StoreCore::askIntake() const { return components->askIntake; }
AlwaysAllowMemory& StoreCore::alwaysAllowMemory() { return components->alwaysAllowMemory; }
const AlwaysAllowMemory& StoreCore::alwaysAllowMemory() const { return components->alwaysAllowMemory; }
CarriedAsks& StoreCore::carriedAsks() { return components->carriedAsks; }
const CarriedAsks& StoreCore::carriedAsks() const { return components->carriedAsks; }
QuestionBarNames& StoreCore::questionBarNames() { return components->questionBarNames; }
const QuestionBarNames& StoreCore::questionBarNames() const { return components->questionBarNames; }
QuestionJumpDestinations& StoreCore::questionJumpDestinations() { return components->questionJumpDestinations; }
const QuestionJumpDestinations& StoreCore::questionJumpDestinations() const {
    return components->questionJumpDestinations;
}
SubagentProgressCards& StoreCore::subagentProgressCards() { return components->subagentProgressCards; }
const SubagentProgressCards& StoreCore::subagentProgressCards() const { return components->subagentProgressCards; }
ClaudeAgentListCards& StoreCore::claudeAgentListCards() { return components->claudeAgentListCards; }
const ClaudeAgentListCards& StoreCore::claudeAgentListCards() const { return components->claudeAgentListCards; }
// Another face of the agent list cards: a caller that takes this one does not depend on the whole
// component.
ClaudeAgentListLinks& StoreCore::claudeAgentListLinks() { return components->claudeAgentListCards; }
const ClaudeAgentListLinks& StoreCore::claudeAgentListLinks() const { return components->claudeAgentListCards; }
ClaudeChildTasks& StoreCore::claudeChildTasks() { return components->claudeChildTasks; }
const ClaudeChildTasks& StoreCore::claudeChildTasks() const { return components->claudeChildTasks; }
CodexExecChildren& StoreCore::codexExecChildren() { return components->codexExecChildren; }
const CodexExecChildren& StoreCore::codexExecChildren() const { return components->codexExecChildren; }
CodexAppServerWatch& StoreCore::codexAppServer() { return components->codexAppServer; }
const CodexAppServerWatch& StoreCore::codexAppServer() const { return components->codexAppServer; }
ClaudeTwinFold& StoreCore::claudeTwinFold() { return components->claudeTwinFold; }
const ClaudeTwinFold& StoreCore::claudeTwinFold() const { return components->claudeTwinFold; }
CodexSubagents& StoreCore::codexSubagents() { return components->codexSubagents; }
const CodexSubagents& StoreCore::codexSubagents() const { return components->codexSubagents; }
AppAskAutoOpen& StoreCore::appAskAutoOpen() { return components->appAskAutoOpen; }
const AppAskAutoOpen& StoreCore::appAskAutoOpen() const { return components->appAskAutoOpen; }
NeedsYouShortcut& StoreCore::needsYouShortcut() { return components->needsYouShortcut; }
const NeedsYouShortcut& StoreCore::needsYouShortcut() const { return components->needsYouShortcut; }
Archive& StoreCore::archive() { return components->archive; }
const Archive& StoreCore::archive() const { return components->archive; }
ArchiveUndo& StoreCore::archiveUndo() { return components->archiveUndo; }
const ArchiveUndo& StoreCore::archiveUndo() const { return components->archiveUndo; }
CardActions& StoreCore::cardActions() { return components->cardActions; }
const CardActions& StoreCore::cardActions() const { return components->cardActions; }
CardSets& StoreCore::cardSets() { return components->cardSets; }
const CardSets& StoreCore::cardSets() const { return components->cardSets; }
// Const alone, so whoever asks for the id sets in this form can read them, while a change has to
// go through `cardSets()`.
const CardIdSets& StoreCore::cardIdSets() const { return components->cardSets; }
CarriedMarks& StoreCore::carriedMarks() { return components->carriedMarks; }
const CarriedMarks& StoreCore::carriedMarks() const { return components->carriedMarks; }
HiddenSessions& StoreCore::hiddenSessions() { return components->hiddenSessions; }
const HiddenSessions& StoreCore::hiddenSessions() const { return components->hiddenSessions; }
ManualDone& StoreCore::manualDone() { return components->manualDone; }
const ManualDone& StoreCore::manualDone() const { return components->manualDone; }
Placement& StoreCore::placement() { return components->placement; }
const Placement& StoreCore::placement() const { return components->placement; }
// The arrangement belongs to the placement component and is not a component of its own. The
// store's constructor calls `makeArrangement` on the placement, so this accessor is for use after
// that step.
PanelArrangement& StoreCore::panelArrangement() { return components->placement.arrangement(); }
const PanelArrangement& StoreCore::panelArrangement() const { return components->placement.arrangement(); }
RemoteRemoval& StoreCore::remoteRemoval() { return components->remoteRemoval; }
const RemoteRemoval& StoreCore::remoteRemoval() const { return components->remoteRemoval; }
SessionNames& StoreCore::sessionNames() { return components->sessionNames; }
const SessionNames& StoreCore::sessionNames() const { return components->sessionNames; }
PanelOrganization& StoreCore::panelOrganization() { return components->panelOrganization; }
const PanelOrganization& StoreCore::panelOrganization() const { return components->panelOrganization; }
// The panel organization under the interface of its affinity passes. The label callback in
// `startSessionDiscovery` uses this form, and its calls land on the same object as those made
// through `panelOrganization()`.
PanelAffinityPasses& StoreCore::panelAffinityPasses() { return components->panelOrganization; }
const PanelAffinityPasses& StoreCore::panelAffinityPasses() const { return components->panelOrganization; }
Popovers& StoreCore::popovers() { return components->popovers; }
const Popovers& StoreCore::popovers() const { return components->popovers; }
ListReports& StoreCore::listReports() { return components->listReports; }
const ListReports& StoreCore::listReports() const { return components->listReports; }
CardEngagement& StoreCore::cardEngagement() { return components->cardEngagement; }
const CardEngagement& StoreCore::cardEngagement() const { return components->cardEngagement; }
Completions& StoreCore::completions() { return components->completions; }
const Completions& StoreCore::completions() const { return components->completions; }
JustDoneCards& StoreCore::justDoneCards() { return components->justDoneCards; }
const JustDoneCards& StoreCore::justDoneCards() const { return components->justDoneCards; }
Rotation& StoreCore::rotation() { return components->rotation; }
const Rotation& StoreCore::rotation() const { return components->rotation; }
Records& StoreCore::records() { return components->records; }
const Records& StoreCore::records() const { return components->records; }
// Reached through the records component and handed out const, so a jump record can be read from
// here but is changed through `records()`.
const JumpRecords& StoreCore::jumpRecords() const { return components->records.jumps(); }
GitFacts& StoreCore::gitFacts() { return components->gitFacts; }
const GitFacts& StoreCore::gitFacts() const { return components->gitFacts; }
DoneOrigins& StoreCore::doneOrigins() { return components->doneOrigins; }
const DoneOrigins& StoreCore::doneOrigins() const { return components->doneOrigins; }
SettleSounds& StoreCore::settleSounds() { return components->settleSounds; }
const SettleSounds& StoreCore::settleSounds() const { return components->settleSounds; }
Reminders& StoreCore::reminders() { return components->reminders; }
const Reminders& StoreCore::reminders() const { return components->reminders; }
HerdrWitness& StoreCore::herdrWitness() { return components->herdrWitness; }
const HerdrWitness& StoreCore::herdrWitness() const { return components->herdrWitness; }
HostProbes& StoreCore::hostProbes() { return components->hostProbes; }
const HostProbes& StoreCore::hostProbes() const { return components->hostProbes; }
Discovery& StoreCore::discovery() { return components->discovery; }
const Discovery& StoreCore::discovery() const { return components->discovery; }
DiscoveryFollowUps& StoreCore::discoveryFollowUps() { return components->discoveryFollowUps; }
const DiscoveryFollowUps& StoreCore::discoveryFollowUps() const { return components->discoveryFollowUps; }
Liveness& StoreCore::liveness() { return components->liveness; }
const Liveness& StoreCore::liveness() const { return components->liveness; }
// The parts inside the liveness component, where the store's constructor hangs the callbacks that
// liveness asks about a card when its app has quit.
StoreLiveness& StoreCore::livenessPieces() { return components->liveness.pieces(); }
const StoreLiveness& StoreCore::livenessPieces() const { return components->liveness.pieces(); }
Heartbeat& StoreCore::heartbeat() { return components->heartbeat; }
const Heartbeat& StoreCore::heartbeat() const { return components->heartbeat; }
Visibility& StoreCore::visibility() { return components->visibility; }
const Visibility& StoreCore::visibility() const { return components->visibility; }
TranscriptQuestions& StoreCore::transcriptQuestions() { return components->transcriptQuestions; }
const TranscriptQuestions& StoreCore::transcriptQuestions() const { return components->transcriptQuestions; }
TranscriptTailer& StoreCore::transcriptTailer() { return components->transcriptTailer; }
const TranscriptTailer& StoreCore::transcriptTailer() const { return components->transcriptTailer; }
TranscriptDelta& StoreCore::transcriptDelta() { return components->transcriptDelta; }
const TranscriptDelta& StoreCore::transcriptDelta() const { return components->transcriptDelta; }
ModelBackfill& StoreCore::modelBackfill() { return components->modelBackfill; }
const ModelBackfill& StoreCore::modelBackfill() const { return components->modelBackfill; }
ClinePromptBackfill& StoreCore::clinePromptBackfill() { return components->clinePromptBackfill; }
SubagentFolding& StoreCore::subagentFolding() { return components->subagentFolding; }
const SubagentFolding& StoreCore::subagentFolding() const { return components->subagentFolding; }
ProviderTitles& StoreCore::providerTitles() { return components->providerTitles; }
const ProviderTitles& StoreCore::providerTitles() const { return components->providerTitles; }
Restore& StoreCore::restore() { return components->restore; }
const Restore& StoreCore::restore() const { return components->restore; }
ProcessLookup& StoreCore::processLookup() { return components->processLookup; }
const ProcessLookup& StoreCore::processLookup() const { return components->processLookup; }
TerminalTabTitles& StoreCore::terminalTabTitles() { return components->terminalTabTitles; }
const TerminalTabTitles& StoreCore::terminalTabTitles() const { return components->terminalTabTitles; }
ClaudeApp& StoreCore::claudeApp() { return components->claudeApp; }
const ClaudeApp& StoreCore::claudeApp() const { return components->claudeApp; }
UsageState& StoreCore::usage() { return components->usage; }
const UsageState& StoreCore::usage() const { return components->usage; }
// The usage state answers to three accessors: `usage()` for the whole of it, this one for its
// upkeep, and `usageObject()` as a plain QObject. All of them return the same object, so stopping
// it through one stops it for the others.
UsageUpkeep& StoreCore::usageUpkeep() { return components->usage; }
const UsageUpkeep& StoreCore::usageUpkeep() const { return components->usage; }
// Lets a caller connect to signals or tie a lifetime to the usage state without needing its full
// type.
QObject& StoreCore::usageObject() { return components->usage; }
CardAccountProbe& StoreCore::cardAccountProbe() { return components->cardAccountProbe; }
const CardAccountProbe& StoreCore::cardAccountProbe() const { return components->cardAccountProbe; }

// ----- making the plain side

StoreCore::StoreCore(std::function<TimePoint()> statusClock, std::shared_ptr<DoneRecordLog> doneRecordLog,
                     std::shared_ptr<UserDefaults> organizationDefaults)
    : AppStateSharedState(std::move(statusClock), std::move(doneRecordLog)),
      components(std::make_unique<StoreComponents>(*this)),
      groupCloseProcessIsAlive(processIsAlive),
      detectCursorYoloMode([] { return CursorYoloMode::detect(TorvelHome::current().path); }),
      codexCLIQuestionsHost(makeCodexCLIQuestionsHost()) {
    // The accessors work from here on, since `components` was set in the initializer list. The
    // callbacks below capture `this` and look their component up at the time of the call, so the
    // order in which they are hung does not depend on the component they reach.
    liveness().install();
    // Liveness passes in the cards it wants judged, and the rule is asked about that map rather
    // than about whatever the store holds at the moment.
    services().liveness.hiddenSessionIds = [this](const Sessions& sessions) {
        return hiddenSessions().hiddenByVisibilityRules(sessions);
    };
    // The same rules asked of a single card, so that a check on one card need not build the whole
    // hidden set. The two answers have to agree: a card this one hides should be in the set the
    // other gives for the same cards.
    services().liveness.hidesSession = [this](const Sessions& sessions, const std::string& sessionId, const SessionSnapshot& card) {
        return hiddenSessions().hiddenByVisibilityRules(sessions, sessionId, card);
    };
    // Must come before `startSessionDiscovery`, which takes the runtime from the panel
    // organization and sets its switches. The defaults are moved in, so `organizationDefaults` is
    // not to be used after this line.
    panelOrganization().makePanelProjectRuntime(std::move(organizationDefaults));
    placement().makeArrangement();
    // The observers fan out to different components: the done edges go to the just-done cards, the
    // plate edges to the list reports, and the settle transitions and failure pins further down to
    // the settle sounds. Whoever raises them needs to know none of these.
    doneObservers.observeDoneEdges = [this](TimePoint now, bool holding) { justDoneCards().observeDoneEdges(now, holding); };
    doneObservers.observePlateEdges = [this] { listReports().observePlateEdges(); };
    // Liveness asks this before it lets a quit of the app take the card. The answer lies with the
    // app server watch, which also carries out the rest below, so the decision and its effect stay
    // in one component.
    livenessPieces().chatGPTAppQuitKeepsCard = [this](const std::string& sessionId) {
        return codexAppServer().chatGPTAppQuitKeepsCard(sessionId);
    };
    livenessPieces().restChatGPTAppCardPastItsQuit = [this](const std::string& sessionId) {
        codexAppServer().restChatGPTAppCardPastItsQuit(sessionId);
    };
    // The cast gives null when there is no application object, and also when it is a plain
    // QCoreApplication, as in a run without a GUI. Both answer false, and the application state is
    // read only when a GUI application exists.
    usage().usageAskAppIsActive = [] {
        const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        return app && QGuiApplication::applicationState() == Qt::ApplicationActive;
    };
    doneObservers.observeSettleTransitions = [this] { settleSounds().observeSettleTransitions(); };
    doneObservers.observeFailurePins = [this] { settleSounds().observeFailurePins(); };
    observeNeedsYouShortcut = [this] { needsYouShortcut().observeNeedsYouShortcut(); };
}

// Defaulted here, where StoreComponents is a complete type, which its owning pointer needs in
// order to destroy it.
StoreCore::~StoreCore() = default;

// ----- lifecycle

void StoreCore::startSessionDiscovery() {
    // Names left unset for 30 days go before the saved cards come back to claim them.
    SessionNameStore::prune(now(), *SettingsStore::defaults());
    // Lives until the method returns, so it spans the restore, the scan request and the last
    // refresh below. The pruning of names above comes before it, and a label answer that arrives
    // after the return falls outside it.
    ObservationBatch batch(*this);
    // Switched on before any card is restored, so a done decision met during the restore already
    // finds it set.
    manualDone().persistsDoneDecisions = true;
    heartbeat().startCleanupTimer();
    herdrWitness().startWitnessSubscriber();
    PanelOrganization& organization = panelOrganization();
    PanelProjectRuntime& projects = organization.panelProjectRuntime();
    // The three switches are set before the restore, so the project runtime is already in its
    // working state when the saved cards come back. Moving them below `restoreSessions` would have
    // the cards return to a runtime that is still switched off.
    projects.enabled = true;
    projects.savesSessions = true;
    projects.readsChanged = true;
    // The reading carries the records and, apart from them, whether the file was read whole. The
    // records are restored in either case; only the pruning below depends on the second.
    const SessionPersistence::LoadReading saved = SessionPersistence::loadReading(statusEngine().clock());
    restore().restoreSessions(saved.records);
    // Session and pane rules go with their cards only when the restored cards are all there were:
    // a missing or unreadable file would take every session rule with it.
    if (saved.readWhole) {
        // Collects what may keep its rules. For saved records a, b and c of which the restore
        // brought back a and c, with a pane key for c alone, `restored` is {a, c} and `panes`
        // holds that one key.
        std::set<std::string> restored;
        std::set<std::string> panes;
        for (const PersistedSession& record : saved.records) {
            // The live map is asked, not the file: a record the restore did not turn into a card
            // is passed over, and so does not hold on to a rule.
            const auto found = sessionMap().find(record.sessionId);
            if (found == sessionMap().end()) continue;
            restored.insert(record.sessionId);
            // Read from the restored card, not from the record. A card without a pane key adds
            // nothing, and two cards with the same key leave one entry in the set.
            if (auto pane = CreatureSeatFacts::paneKey(found->second)) {
                panes.insert(std::move(*pane));
            }
        }
        // The rules are pruned only by a store that shares the process's state. Another store
        // knows its own cards alone, and pruning by those would drop rules that belong to cards it
        // does not hold.
        if (sharesProcessState()) creatureSeats.pruneRules(restored, panes, now());
    }
    // Asked for only now that the saved cards are back, so the migration does not settle on an
    // empty store. The call below is the first try. The method is called again when the labels
    // answer and once more near the end, so it has to bear being called repeatedly.
    projects.migrationRequested = true;
    organization.settlePanelOrganizationMigrationIfReady();
    // Comes after the restore, so the swept sessions are weighed against the cards that are back.
    services().liveness.pruneSweptSessions();
    claudeAgentListCards().startClaudeAgentListDiscovery();
    discovery().service.requestScan();
    // When the service lands its finds within the request itself, the organization is told here.
    // Otherwise the request has only started a scan, and saying that it landed would be too early.
    if (discovery().service.landsAtOnce) organization.discoveryScanLanded();
    discovery().service.startProjectsWatcher();
    // The label fetch may answer after the store is gone, and its callback holds a bare `this`.
    // The QPointer turns null when the context object is destroyed, so the callback tests it
    // before it touches the store. This holds as long as the context does not outlive the store.
    const QPointer<QObject> alive(&context());
    organization.herdrWorkspaces.fetchLabels([this, alive](bool fetched) {
        if (!alive) return;
        // Set also when the fetch failed: settled means that the answer is in, not that it was
        // good. Were it set only on success, a failed fetch would leave the workspace side open
        // for as long as the store runs.
        panelOrganization().panelProjectRuntime().workspaceSettled = true;
        // Without labels there is nothing new to sort the cards by, so a failed fetch skips this
        // pass. The refresh comes before the settling, so that the migration sees the affinities
        // the new labels give.
        if (fetched) panelAffinityPasses().refreshPanelProjectAffinity();
        panelAffinityPasses().settlePanelOrganizationMigrationIfReady();
    });
    // Whether the desktop app runs is known from launch on, so the migration never waits for it.
    heartbeat().refreshClaudeDesktopPresence();
    // A second try, since the scan request and the presence check above may have supplied what the
    // first one lacked. If the labels are still out, their callback tries again.
    organization.settlePanelOrganizationMigrationIfReady();
    // The first call fetches the engine's clock and the second reads the time from it, so the
    // refresh uses the same time source as the statuses. It stands last so that the derived state
    // takes in what the steps above changed.
    refreshDerivedState(statusEngine().clock()());
}

// Ends what would otherwise go on calling into the store: first the discovery and usage work, then
// the subscriber and timers, and last the monitors of the single cards.
void StoreCore::stopSessionDiscovery() {
    claudeAgentListCards().stopClaudeAgentListDiscovery();
    usage().stopUsage();
    claudeApp().storeReads().cancel();
    claudeApp().shutdownClaudeWindowObserver();
    // A scan still running is dropped: its finds never land after the stop.
    if (discovery().discoveryScanner) discovery().discoveryScanner->cancel();
    // Like the scanner above, this may not have been made, so the pointer is tested before the
    // cancel. Stopping a store whose discovery got only part of the way is therefore fine.
    if (discovery().coworkPresence) discovery().coworkPresence->cancel();
    discovery().service.tearDownProjectsWatcher();
    herdrWitness().stopWitnessSubscriber();
    heartbeat().stopCleanupTimer();
    // Dropping both means that neither can fire after the stop. This method asks for no save
    // itself, so a caller that wants the latest cards written has to see to that separately.
    saveTimer.reset();
    saveDebounce.reset();
    // This destroys the clock's timer instead of pausing it; a later `updatePillClock` on the
    // rotation is what brings the ticking back.
    rotation().stopPillClock();
    // Walks a copy of the card map, which lives until the loop ends. Stopping a monitor may then
    // change the store's cards without pulling the map out from under the iteration.
    for (const auto& [sessionId, session] : std::map(sessionStore)) services().liveness.stopMonitor(sessionId);
}

// Hands out the store's own watcher calls as a bundle of functions and runs none of them. Each
// captures `this`, so the bundle must not be called after the store is gone.
StoreWatchers StoreCore::ownWatchers() {
    StoreWatchers own;
    own.startHostAppTerminationWatch = [this] { claudeApp().startHostAppTerminationWatch(); };
    own.shutdownClaudeWindowObserver = [this] { claudeApp().shutdownClaudeWindowObserver(); };
    own.startCodexCLIQuestions = [this] { startCodexCLIQuestions(); };
    own.shutdownCodexCLIQuestions = [this] {
        // The controller may not exist, as when the questions were not started. Shutting down then
        // does nothing, so the caller need not keep track of whether the start came first.
        if (services().codexCLIQuestionsController) services().codexCLIQuestionsController->shutdown();
    };
    own.startCodexAppServerWatcher = [this] { codexAppServer().startCodexAppServerWatcher(); };
    // The reason comes from the caller and is passed through unchanged, since only the caller
    // knows why the watcher is being disarmed.
    own.disarmCodexAppServerWatcher = [this](StatusRemovalReason reason) {
        codexAppServer().disarmCodexAppServerWatcher(reason);
    };
    own.removeCodexAppServerEnablementObserver = [this] { codexAppServer().removeCodexAppServerEnablementObserver(); };
    return own;
}

} // namespace torvel
