#include "Torvel/Store/StoreComponents.h"

#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Hosts/StoreHosts.h"

namespace torvel {

StoreComponents::StoreComponents(AppState& store)
    : cards(makeStoreCards(store)),
      appAskAutoOpenHost(makeAppAskAutoOpenHost(store, *cards)),
      archiveHost(makeArchiveHost(store, *cards)),
      archiveUndoHost(makeArchiveUndoHost(store, *cards)),
      cardActionsHost(makeCardActionsHost(store, *cards)),
      codexAppServerHost(makeCodexAppServerHost(store, *cards)),
      codexExecChildrenHost(makeCodexExecChildrenHost(store)),
      hiddenSessionsHost(makeHiddenSessionsHost(store, *cards)),
      herdrWitnessHost(makeHerdrWitnessHost(store, *cards)),
      discoveryComponentHost(makeDiscoveryComponentHost(store, *cards)),
      discoveryFollowUpsHost(makeDiscoveryFollowUpsHost(store, *cards)),
      heartbeatHost(makeHeartbeatHost(store, *cards)),
      manualDoneHost(makeManualDoneHost(store, *cards)),
      needsYouShortcutHost(makeNeedsYouShortcutHost(store)),
      placementHost(makePlacementHost(store, *cards)),
      questionJumpDestinationsHost(makeQuestionJumpDestinationsHost(store, *cards)),
      remindersHost(makeRemindersHost(store)),
      remoteRemovalHost(makeRemoteRemovalHost(store, *cards)),
      sessionNamesHost(makeSessionNamesHost(store, *cards)),
      subagentFoldingHost(makeSubagentFoldingHost(store)),
      terminalTabTitlesHost(makeTerminalTabTitlesHost(store, *cards)),
      visibilityHost(makeVisibilityHost(store, *cards)),
      settleSounds(makeSettleSoundsHost(store)),
      providerTitles(makeProviderTitles(store)) {}

StoreComponents::~StoreComponents() = default;

// The store's one accessor form, `store.component()`.
StoreCards& AppState::cards() { return *components->cards; }
const StoreCards& AppState::cards() const { return *components->cards; }
QuestionBarNames& AppState::questionBarNames() { return components->questionBarNames; }
const QuestionBarNames& AppState::questionBarNames() const { return components->questionBarNames; }
QuestionJumpDestinations& AppState::questionJumpDestinations() { return components->questionJumpDestinations; }
const QuestionJumpDestinations& AppState::questionJumpDestinations() const {
    return components->questionJumpDestinations;
}
SubagentProgressCards& AppState::subagentProgressCards() { return components->subagentProgressCards; }
const SubagentProgressCards& AppState::subagentProgressCards() const { return components->subagentProgressCards; }
CodexExecChildren& AppState::codexExecChildren() { return components->codexExecChildren; }
const CodexExecChildren& AppState::codexExecChildren() const { return components->codexExecChildren; }
CodexAppServerWatch& AppState::codexAppServer() { return components->codexAppServer; }
const CodexAppServerWatch& AppState::codexAppServer() const { return components->codexAppServer; }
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
Heartbeat& AppState::heartbeat() { return components->heartbeat; }
const Heartbeat& AppState::heartbeat() const { return components->heartbeat; }
Visibility& AppState::visibility() { return components->visibility; }
const Visibility& AppState::visibility() const { return components->visibility; }
ModelBackfill& AppState::modelBackfill() { return components->modelBackfill; }
const ModelBackfill& AppState::modelBackfill() const { return components->modelBackfill; }
SubagentFolding& AppState::subagentFolding() { return components->subagentFolding; }
const SubagentFolding& AppState::subagentFolding() const { return components->subagentFolding; }
ProviderTitles& AppState::providerTitles() { return components->providerTitles; }
const ProviderTitles& AppState::providerTitles() const { return components->providerTitles; }
ProcessLookup& AppState::processLookup() { return components->processLookup; }
const ProcessLookup& AppState::processLookup() const { return components->processLookup; }
TerminalTabTitles& AppState::terminalTabTitles() { return components->terminalTabTitles; }
const TerminalTabTitles& AppState::terminalTabTitles() const { return components->terminalTabTitles; }

} // namespace torvel
