#include "Torvel/Store/StoreComponents.h"

#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Hosts/StoreHosts.h"

namespace torvel {

StoreComponents::StoreComponents(AppState& store)
    : cards(makeStoreCards(store)),
      appAskAutoOpenHost(makeAppAskAutoOpenHost(store, *cards)),
      carriedAsksHost(makeCarriedAsksHost(store, *cards)),
      herdrWitnessHost(makeHerdrWitnessHost(store, *cards)),
      discoveryComponentHost(makeDiscoveryComponentHost(store, *cards)),
      discoveryFollowUpsHost(makeDiscoveryFollowUpsHost(store, *cards)),
      heartbeatHost(makeHeartbeatHost(store, *cards)),
      manualDoneHost(makeManualDoneHost(store, *cards)),
      pendingAsksHost(makePendingAsksHost(store, *cards)),
      questionJumpDestinationsHost(makeQuestionJumpDestinationsHost(store, *cards)),
      remoteRemovalHost(makeRemoteRemovalHost(store, *cards)),
      subagentFoldingHost(makeSubagentFoldingHost(store)),
      surfaceRulesHost(makeSurfaceRulesHost(store, *cards)),
      terminalTabTitlesHost(makeTerminalTabTitlesHost(store, *cards)),
      visibilityHost(makeVisibilityHost(store, *cards)),
      settleSounds(makeSettleSoundsHost(store)) {}

StoreComponents::~StoreComponents() = default;

// The store's one accessor form, `store.component()`.
StoreCards& AppState::cards() { return *components->cards; }
const StoreCards& AppState::cards() const { return *components->cards; }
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
AppAskAutoOpen& AppState::appAskAutoOpen() { return components->appAskAutoOpen; }
const AppAskAutoOpen& AppState::appAskAutoOpen() const { return components->appAskAutoOpen; }
CarriedMarks& AppState::carriedMarks() { return components->carriedMarks; }
const CarriedMarks& AppState::carriedMarks() const { return components->carriedMarks; }
ManualDone& AppState::manualDone() { return components->manualDone; }
const ManualDone& AppState::manualDone() const { return components->manualDone; }
RemoteRemoval& AppState::remoteRemoval() { return components->remoteRemoval; }
const RemoteRemoval& AppState::remoteRemoval() const { return components->remoteRemoval; }
DoneOrigins& AppState::doneOrigins() { return components->doneOrigins; }
const DoneOrigins& AppState::doneOrigins() const { return components->doneOrigins; }
SettleSounds& AppState::settleSounds() { return components->settleSounds; }
const SettleSounds& AppState::settleSounds() const { return components->settleSounds; }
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
ProcessLookup& AppState::processLookup() { return components->processLookup; }
const ProcessLookup& AppState::processLookup() const { return components->processLookup; }
TerminalTabTitles& AppState::terminalTabTitles() { return components->terminalTabTitles; }
const TerminalTabTitles& AppState::terminalTabTitles() const { return components->terminalTabTitles; }

} // namespace torvel
