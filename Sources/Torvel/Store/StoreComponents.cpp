#include "Torvel/Store/StoreComponents.h"

#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Hosts/StoreHosts.h"

namespace torvel {

StoreComponents::StoreComponents(AppState& store)
    : cards(makeStoreCards(store)),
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
      providerTitles(makeProviderTitles(store)) {}

StoreComponents::~StoreComponents() = default;

// The store's one accessor form, `store.component()`.
StoreCards& AppState::cards() { return *components->cards; }
const StoreCards& AppState::cards() const { return *components->cards; }
StoreServices& AppState::services() { return components->services; }
const StoreServices& AppState::services() const { return components->services; }
SurfaceRules& AppState::surfaceRules() { return components->surfaceRules; }
const SurfaceRules& AppState::surfaceRules() const { return components->surfaceRules; }
PendingAsks& AppState::pendingAsks() { return components->pendingAsks; }
const PendingAsks& AppState::pendingAsks() const { return components->pendingAsks; }
AskIntake& AppState::askIntake() { return components->askIntake; }
const AskIntake& AppState::askIntake() const { return components->askIntake; }
CarriedAsks& AppState::carriedAsks() { return components->carriedAsks; }
const CarriedAsks& AppState::carriedAsks() const { return components->carriedAsks; }
QuestionBarNames& AppState::questionBarNames() { return components->questionBarNames; }
const QuestionBarNames& AppState::questionBarNames() const { return components->questionBarNames; }
QuestionJumpDestinations& AppState::questionJumpDestinations() { return components->questionJumpDestinations; }
const QuestionJumpDestinations& AppState::questionJumpDestinations() const {
    return components->questionJumpDestinations;
}
SubagentProgressCards& AppState::subagentProgressCards() { return components->subagentProgressCards; }
const SubagentProgressCards& AppState::subagentProgressCards() const { return components->subagentProgressCards; }
ClaudeAgentListCards& AppState::claudeAgentListCards() { return components->claudeAgentListCards; }
const ClaudeAgentListCards& AppState::claudeAgentListCards() const { return components->claudeAgentListCards; }
ClaudeChildTasks& AppState::claudeChildTasks() { return components->claudeChildTasks; }
const ClaudeChildTasks& AppState::claudeChildTasks() const { return components->claudeChildTasks; }
CodexExecChildren& AppState::codexExecChildren() { return components->codexExecChildren; }
const CodexExecChildren& AppState::codexExecChildren() const { return components->codexExecChildren; }
CodexAppServerWatch& AppState::codexAppServer() { return components->codexAppServer; }
const CodexAppServerWatch& AppState::codexAppServer() const { return components->codexAppServer; }
ClaudeTwinFold& AppState::claudeTwinFold() { return components->claudeTwinFold; }
const ClaudeTwinFold& AppState::claudeTwinFold() const { return components->claudeTwinFold; }
CodexSubagents& AppState::codexSubagents() { return components->codexSubagents; }
const CodexSubagents& AppState::codexSubagents() const { return components->codexSubagents; }
AppAskAutoOpen& AppState::appAskAutoOpen() { return components->appAskAutoOpen; }
const AppAskAutoOpen& AppState::appAskAutoOpen() const { return components->appAskAutoOpen; }
NeedsYouShortcut& AppState::needsYouShortcut() { return components->needsYouShortcut; }
const NeedsYouShortcut& AppState::needsYouShortcut() const { return components->needsYouShortcut; }
Archive& AppState::archive() { return components->archive; }
const Archive& AppState::archive() const { return components->archive; }
ArchiveUndo& AppState::archiveUndo() { return components->archiveUndo; }
const ArchiveUndo& AppState::archiveUndo() const { return components->archiveUndo; }
CardActions& AppState::cardActions() { return components->cardActions; }
const CardActions& AppState::cardActions() const { return components->cardActions; }
CardSets& AppState::cardSets() { return components->cardSets; }
const CardSets& AppState::cardSets() const { return components->cardSets; }
CarriedMarks& AppState::carriedMarks() { return components->carriedMarks; }
const CarriedMarks& AppState::carriedMarks() const { return components->carriedMarks; }
HiddenSessions& AppState::hiddenSessions() { return components->hiddenSessions; }
const HiddenSessions& AppState::hiddenSessions() const { return components->hiddenSessions; }
ManualDone& AppState::manualDone() { return components->manualDone; }
const ManualDone& AppState::manualDone() const { return components->manualDone; }
Placement& AppState::placement() { return components->placement; }
const Placement& AppState::placement() const { return components->placement; }
RemoteRemoval& AppState::remoteRemoval() { return components->remoteRemoval; }
const RemoteRemoval& AppState::remoteRemoval() const { return components->remoteRemoval; }
SessionNames& AppState::sessionNames() { return components->sessionNames; }
const SessionNames& AppState::sessionNames() const { return components->sessionNames; }
PanelOrganization& AppState::panelOrganization() { return components->panelOrganization; }
const PanelOrganization& AppState::panelOrganization() const { return components->panelOrganization; }
Popovers& AppState::popovers() { return components->popovers; }
const Popovers& AppState::popovers() const { return components->popovers; }
ListReports& AppState::listReports() { return components->listReports; }
const ListReports& AppState::listReports() const { return components->listReports; }
CardEngagement& AppState::cardEngagement() { return components->cardEngagement; }
const CardEngagement& AppState::cardEngagement() const { return components->cardEngagement; }
Completions& AppState::completions() { return components->completions; }
const Completions& AppState::completions() const { return components->completions; }
JustDoneCards& AppState::justDoneCards() { return components->justDoneCards; }
const JustDoneCards& AppState::justDoneCards() const { return components->justDoneCards; }
Rotation& AppState::rotation() { return components->rotation; }
const Rotation& AppState::rotation() const { return components->rotation; }
Records& AppState::records() { return components->records; }
const Records& AppState::records() const { return components->records; }
GitFacts& AppState::gitFacts() { return components->gitFacts; }
const GitFacts& AppState::gitFacts() const { return components->gitFacts; }
DoneOrigins& AppState::doneOrigins() { return components->doneOrigins; }
const DoneOrigins& AppState::doneOrigins() const { return components->doneOrigins; }
SettleSounds& AppState::settleSounds() { return components->settleSounds; }
const SettleSounds& AppState::settleSounds() const { return components->settleSounds; }
Reminders& AppState::reminders() { return components->reminders; }
const Reminders& AppState::reminders() const { return components->reminders; }
HerdrWitness& AppState::herdrWitness() { return components->herdrWitness; }
const HerdrWitness& AppState::herdrWitness() const { return components->herdrWitness; }
HostProbes& AppState::hostProbes() { return components->hostProbes; }
const HostProbes& AppState::hostProbes() const { return components->hostProbes; }
Discovery& AppState::discovery() { return components->discovery; }
const Discovery& AppState::discovery() const { return components->discovery; }
DiscoveryFollowUps& AppState::discoveryFollowUps() { return components->discoveryFollowUps; }
const DiscoveryFollowUps& AppState::discoveryFollowUps() const { return components->discoveryFollowUps; }
Liveness& AppState::liveness() { return components->liveness; }
const Liveness& AppState::liveness() const { return components->liveness; }
Heartbeat& AppState::heartbeat() { return components->heartbeat; }
const Heartbeat& AppState::heartbeat() const { return components->heartbeat; }
Visibility& AppState::visibility() { return components->visibility; }
const Visibility& AppState::visibility() const { return components->visibility; }
TranscriptQuestions& AppState::transcriptQuestions() { return components->transcriptQuestions; }
const TranscriptQuestions& AppState::transcriptQuestions() const { return components->transcriptQuestions; }
TranscriptTailer& AppState::transcriptTailer() { return components->transcriptTailer; }
const TranscriptTailer& AppState::transcriptTailer() const { return components->transcriptTailer; }
TranscriptDelta& AppState::transcriptDelta() { return components->transcriptDelta; }
const TranscriptDelta& AppState::transcriptDelta() const { return components->transcriptDelta; }
ModelBackfill& AppState::modelBackfill() { return components->modelBackfill; }
const ModelBackfill& AppState::modelBackfill() const { return components->modelBackfill; }
SubagentFolding& AppState::subagentFolding() { return components->subagentFolding; }
const SubagentFolding& AppState::subagentFolding() const { return components->subagentFolding; }
ProviderTitles& AppState::providerTitles() { return components->providerTitles; }
const ProviderTitles& AppState::providerTitles() const { return components->providerTitles; }
Restore& AppState::restore() { return components->restore; }
const Restore& AppState::restore() const { return components->restore; }
ProcessLookup& AppState::processLookup() { return components->processLookup; }
const ProcessLookup& AppState::processLookup() const { return components->processLookup; }
TerminalTabTitles& AppState::terminalTabTitles() { return components->terminalTabTitles; }
const TerminalTabTitles& AppState::terminalTabTitles() const { return components->terminalTabTitles; }

} // namespace torvel
