#pragma once

#include "Torvel/Done/SettleSounds.h"

#include <memory>

namespace torvel {

class AppAskAutoOpenHost;
class AppState;
class CarriedAsksHost;
class DiscoveryFollowUpsHost;
class DiscoveryComponentHost;
class HeartbeatHost;
class HerdrWitnessHost;
class ManualDoneHost;
class PendingAsksHost;
class QuestionJumpDestinationsHost;
class RemoteRemovalHost;
class StoreCards;
class SubagentFoldingHost;
class SurfaceRulesHost;
class TerminalTabTitlesHost;
class VisibilityHost;

// The store's side of its components' hosts, each made over the whole store in its own file of
// `Store/Hosts/`; a host that hands out the shared state hands out `cards`.
std::unique_ptr<StoreCards> makeStoreCards(AppState& store);
std::unique_ptr<AppAskAutoOpenHost> makeAppAskAutoOpenHost(AppState& store, StoreCards& cards);
std::unique_ptr<CarriedAsksHost> makeCarriedAsksHost(AppState& store, StoreCards& cards);
std::unique_ptr<HerdrWitnessHost> makeHerdrWitnessHost(AppState& store, StoreCards& cards);
std::unique_ptr<DiscoveryComponentHost> makeDiscoveryComponentHost(AppState& store, StoreCards& cards);
std::unique_ptr<DiscoveryFollowUpsHost> makeDiscoveryFollowUpsHost(AppState& store, StoreCards& cards);
std::unique_ptr<HeartbeatHost> makeHeartbeatHost(AppState& store, StoreCards& cards);
std::unique_ptr<ManualDoneHost> makeManualDoneHost(AppState& store, StoreCards& cards);
std::unique_ptr<PendingAsksHost> makePendingAsksHost(AppState& store, StoreCards& cards);
std::unique_ptr<QuestionJumpDestinationsHost> makeQuestionJumpDestinationsHost(AppState& store, StoreCards& cards);
std::unique_ptr<RemoteRemovalHost> makeRemoteRemovalHost(AppState& store, StoreCards& cards);
SettleSounds::Host makeSettleSoundsHost(AppState& store);
std::unique_ptr<SubagentFoldingHost> makeSubagentFoldingHost(AppState& store);
std::unique_ptr<SurfaceRulesHost> makeSurfaceRulesHost(AppState& store, StoreCards& cards);
std::unique_ptr<TerminalTabTitlesHost> makeTerminalTabTitlesHost(AppState& store, StoreCards& cards);
std::unique_ptr<VisibilityHost> makeVisibilityHost(AppState& store, StoreCards& cards);

} // namespace torvel
