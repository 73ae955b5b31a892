#include "Torvel/Store/StoreComponents.h"

#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Hosts/SettleSoundsStoreHost.h"
#include "Torvel/Store/Hosts/StoreHosts.h"

namespace torvel {

StoreComponents::StoreComponents(StoreCore& store)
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
StoreCards& StoreCore::cards() { return *components->cards; }
const StoreCards& StoreCore::cards() const { return *components->cards; }
StoreServices& StoreCore::services() { return components->services; }
const StoreServices& StoreCore::services() const { return components->services; }
SurfaceRules& StoreCore::surfaceRules() { return components->surfaceRules; }
const SurfaceRules& StoreCore::surfaceRules() const { return components->surfaceRules; }
PendingAsks& StoreCore::pendingAsks() { return components->pendingAsks; }
const PendingAsks& StoreCore::pendingAsks() const { return components->pendingAsks; }
AskIntake& StoreCore::askIntake() { return components->askIntake; }
const AskIntake& StoreCore::askIntake() const { return components->askIntake; }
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
CarriedMarks& StoreCore::carriedMarks() { return components->carriedMarks; }
const CarriedMarks& StoreCore::carriedMarks() const { return components->carriedMarks; }
HiddenSessions& StoreCore::hiddenSessions() { return components->hiddenSessions; }
const HiddenSessions& StoreCore::hiddenSessions() const { return components->hiddenSessions; }
ManualDone& StoreCore::manualDone() { return components->manualDone; }
const ManualDone& StoreCore::manualDone() const { return components->manualDone; }
Placement& StoreCore::placement() { return components->placement; }
const Placement& StoreCore::placement() const { return components->placement; }
RemoteRemoval& StoreCore::remoteRemoval() { return components->remoteRemoval; }
const RemoteRemoval& StoreCore::remoteRemoval() const { return components->remoteRemoval; }
SessionNames& StoreCore::sessionNames() { return components->sessionNames; }
const SessionNames& StoreCore::sessionNames() const { return components->sessionNames; }
PanelOrganization& StoreCore::panelOrganization() { return components->panelOrganization; }
const PanelOrganization& StoreCore::panelOrganization() const { return components->panelOrganization; }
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

} // namespace torvel
