#pragma once

#include "Torvel/Claude/SubagentProgressCards.h"
#include "Torvel/ClaudeApp/AppAskAutoOpen.h"
#include "Torvel/ClaudeApp/AppAskAutoOpenHost.h"
#include "Torvel/Discovery/Discovery.h"
#include "Torvel/Discovery/DiscoveryFollowUps.h"
#include "Torvel/Discovery/DiscoveryFollowUpsHost.h"
#include "Torvel/Discovery/DiscoveryComponentHost.h"
#include "Torvel/Done/DoneOrigins.h"
#include "Torvel/Done/SettleSounds.h"
#include "Torvel/Herdr/HerdrWitness.h"
#include "Torvel/Herdr/HerdrWitnessHost.h"
#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Liveness/Heartbeat.h"
#include "Torvel/Liveness/HeartbeatHost.h"
#include "Torvel/Liveness/Visibility.h"
#include "Torvel/Liveness/VisibilityHost.h"
#include "Torvel/Persistence/ModelBackfill.h"
#include "Torvel/Persistence/SubagentFolding.h"
#include "Torvel/Persistence/SubagentFoldingHost.h"
#include "Torvel/Store/Asks/AskIntake.h"
#include "Torvel/Store/Asks/CarriedAsks.h"
#include "Torvel/Store/Asks/CarriedAsksHost.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "Torvel/Store/Asks/PendingAsksHost.h"
#include "Torvel/Process/ProcessLookup.h"
#include "Torvel/Store/Asks/QuestionBarNames.h"
#include "Torvel/Store/Asks/QuestionJumpDestinations.h"
#include "Torvel/Store/Asks/QuestionJumpDestinationsHost.h"
#include "Torvel/Store/Asks/SurfaceRules.h"
#include "Torvel/Store/Asks/SurfaceRulesHost.h"
#include "Torvel/Store/Cards/CarriedMarks.h"
#include "Torvel/Store/Cards/ManualDone.h"
#include "Torvel/Store/Cards/ManualDoneHost.h"
#include "Torvel/Store/Cards/RemoteRemoval.h"
#include "Torvel/Store/Cards/RemoteRemovalHost.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Terminal/TerminalTabTitles.h"
#include "Torvel/Terminal/TerminalTabTitlesHost.h"

#include <memory>

namespace torvel {

class AppState;

// The components the store owns, each over its own host (or over the shared state alone, where
// that is all it reads). Made once the store's topics are, gone before them; only the store's
// own files see this, a caller includes the one component's header it uses.
struct StoreComponents {
    explicit StoreComponents(AppState& store);
    ~StoreComponents();
    StoreComponents(const StoreComponents&) = delete;
    StoreComponents& operator=(const StoreComponents&) = delete;

    std::unique_ptr<StoreCards> cards;
    std::unique_ptr<AppAskAutoOpenHost> appAskAutoOpenHost;
    std::unique_ptr<CarriedAsksHost> carriedAsksHost;
    std::unique_ptr<HerdrWitnessHost> herdrWitnessHost;
    std::unique_ptr<DiscoveryComponentHost> discoveryComponentHost;
    std::unique_ptr<DiscoveryFollowUpsHost> discoveryFollowUpsHost;
    std::unique_ptr<HeartbeatHost> heartbeatHost;
    std::unique_ptr<ManualDoneHost> manualDoneHost;
    std::unique_ptr<PendingAsksHost> pendingAsksHost;
    std::unique_ptr<QuestionJumpDestinationsHost> questionJumpDestinationsHost;
    std::unique_ptr<RemoteRemovalHost> remoteRemovalHost;
    std::unique_ptr<SubagentFoldingHost> subagentFoldingHost;
    std::unique_ptr<SurfaceRulesHost> surfaceRulesHost;
    std::unique_ptr<TerminalTabTitlesHost> terminalTabTitlesHost;
    std::unique_ptr<VisibilityHost> visibilityHost;

    // Asks
    SurfaceRules surfaceRules{*surfaceRulesHost};
    PendingAsks pendingAsks{*pendingAsksHost};
    AskIntake askIntake{*cards};
    CarriedAsks carriedAsks{*carriedAsksHost};
    QuestionBarNames questionBarNames{*cards};
    QuestionJumpDestinations questionJumpDestinations{*questionJumpDestinationsHost};
    // The desktop apps
    AppAskAutoOpen appAskAutoOpen{*appAskAutoOpenHost};
    // Cards
    CarriedMarks carriedMarks{*cards};
    ManualDone manualDone{*manualDoneHost};
    RemoteRemoval remoteRemoval{*remoteRemovalHost};
    // Done
    DoneOrigins doneOrigins{*cards};
    SettleSounds settleSounds;
    // Claude Code
    SubagentProgressCards subagentProgressCards{*cards, doneOrigins};
    // Jump
    HostProbes hostProbes;
    // Liveness
    Visibility visibility{*visibilityHost};
    Heartbeat heartbeat{*heartbeatHost};
    // Discovery
    DiscoveryFollowUps discoveryFollowUps{*discoveryFollowUpsHost};
    Discovery discovery{*discoveryComponentHost};
    // Persistence
    ModelBackfill modelBackfill{*cards};
    SubagentFolding subagentFolding{*subagentFoldingHost, *cards};
    // Processes
    ProcessLookup processLookup;
    // Terminal titles
    TerminalTabTitles terminalTabTitles{*terminalTabTitlesHost};
    // herdr
    HerdrWitness herdrWitness{*herdrWitnessHost};
};

} // namespace torvel
