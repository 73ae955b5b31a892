/*
 * Gathers the store's working parts into one struct whose declaration order is its lifetime order.
 * The services come first, then the cards, then a block of heap-held hosts, and after them the
 * components, held by value and built from those hosts, from the cards or from nothing. Three
 * hosts near the end stand directly above the component they serve instead. Building runs from top
 * to bottom and teardown from bottom to top, so a member may rely on what is declared above it in
 * its own constructor and destructor, but not on what is below. Moving a member therefore changes
 * behaviour, not just layout.
 */
#pragma once

#include "Torvel/AppIntents/NeedsYouShortcut.h"
#include "Torvel/AppIntents/NeedsYouShortcutHost.h"
#include "Torvel/Claude/ClaudeAgentListCards.h"
#include "Torvel/Claude/ClaudeAgentListCardsHost.h"
#include "Torvel/Claude/ClaudeChildTasks.h"
#include "Torvel/Claude/ClaudeChildTasksHost.h"
#include "Torvel/Claude/ClaudeTwinFold.h"
#include "Torvel/Claude/ClaudeTwinFoldHost.h"
#include "Torvel/Claude/SubagentProgressCards.h"
#include "Torvel/ClaudeApp/AppAskAutoOpen.h"
#include "Torvel/ClaudeApp/AppAskAutoOpenHost.h"
#include "Torvel/ClaudeApp/ClaudeApp.h"
#include "Torvel/ClaudeApp/ClaudeAppHost.h"
#include "Torvel/Codex/CodexExecChildren.h"
#include "Torvel/Codex/CodexExecChildrenHost.h"
#include "Torvel/Codex/CodexSubagents.h"
#include "Torvel/Codex/CodexSubagentsHost.h"
#include "Torvel/CodexAppServer/CodexAppServerHost.h"
#include "Torvel/CodexAppServer/CodexAppServerWatch.h"
#include "Torvel/Discovery/Discovery.h"
#include "Torvel/Discovery/DiscoveryComponentHost.h"
#include "Torvel/Discovery/DiscoveryFollowUps.h"
#include "Torvel/Discovery/DiscoveryFollowUpsHost.h"
#include "Torvel/Done/CardEngagement.h"
#include "Torvel/Done/CardEngagementHost.h"
#include "Torvel/Done/DoneOrigins.h"
#include "Torvel/Done/Reminders.h"
#include "Torvel/Done/RemindersHost.h"
#include "Torvel/Done/SettleSounds.h"
#include "Torvel/Herdr/HerdrWitness.h"
#include "Torvel/Herdr/HerdrWitnessHost.h"
#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Organization/PanelOrganization.h"
#include "Torvel/Organization/PanelOrganizationHost.h"
#include "Torvel/Liveness/Heartbeat.h"
#include "Torvel/Liveness/HeartbeatHost.h"
#include "Torvel/Liveness/Liveness.h"
#include "Torvel/Liveness/LivenessHost.h"
#include "Torvel/Liveness/Visibility.h"
#include "Torvel/Liveness/VisibilityHost.h"
#include "Torvel/Persistence/ClinePromptBackfill.h"
#include "Torvel/Persistence/ModelBackfill.h"
#include "Torvel/Persistence/ProviderTitles.h"
#include "Torvel/Persistence/Restore.h"
#include "Torvel/Persistence/RestoreHost.h"
#include "Torvel/Persistence/SubagentFolding.h"
#include "Torvel/Persistence/SubagentFoldingHost.h"
#include "Torvel/Store/Asks/AlwaysAllowMemory.h"
#include "Torvel/Store/Asks/AlwaysAllowMemoryHost.h"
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
#include "Torvel/Store/Cards/Archive.h"
#include "Torvel/Store/Cards/ArchiveHost.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "Torvel/Store/Cards/ArchiveUndoHost.h"
#include "Torvel/Store/Cards/CardActions.h"
#include "Torvel/Store/Cards/CardActionsHost.h"
#include "Torvel/Store/Cards/CardSets.h"
#include "Torvel/Store/Cards/CardSetsHost.h"
#include "Torvel/Store/Cards/CarriedMarks.h"
#include "Torvel/Store/Cards/HiddenSessions.h"
#include "Torvel/Store/Cards/HiddenSessionsHost.h"
#include "Torvel/Store/Cards/ManualDone.h"
#include "Torvel/Store/Cards/ManualDoneHost.h"
#include "Torvel/Store/Cards/Placement.h"
#include "Torvel/Store/Cards/PlacementHost.h"
#include "Torvel/Store/Cards/RemoteRemoval.h"
#include "Torvel/Store/Cards/RemoteRemovalHost.h"
#include "Torvel/Store/Cards/SessionNames.h"
#include "Torvel/Store/Cards/SessionNamesHost.h"
#include "Torvel/Store/Completion/Completions.h"
#include "Torvel/Store/Completion/CompletionsHost.h"
#include "Torvel/Store/Completion/JustDoneCards.h"
#include "Torvel/Store/Completion/JustDoneCardsHost.h"
#include "Torvel/Store/GitFacts/GitFacts.h"
#include "Torvel/Store/GitFacts/GitFactsHost.h"
#include "Torvel/Store/Lists/ListReports.h"
#include "Torvel/Store/Lists/ListReportsHost.h"
#include "Torvel/Store/Popovers/Popovers.h"
#include "Torvel/Store/Popovers/PopoversHost.h"
#include "Torvel/Store/Records/Records.h"
#include "Torvel/Store/Records/RecordsHost.h"
#include "Torvel/Store/Rotation/Rotation.h"
#include "Torvel/Store/Rotation/RotationHost.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreServices.h"
#include "Torvel/Terminal/TerminalTabTitles.h"
#include "Torvel/Terminal/TerminalTabTitlesHost.h"
#include "Torvel/Transcripts/TranscriptDelta.h"
#include "Torvel/Transcripts/TranscriptDeltaHost.h"
#include "Torvel/Transcripts/TranscriptQuestions.h"
#include "Torvel/Transcripts/TranscriptQuestionsHost.h"
#include "Torvel/Transcripts/TranscriptTailer.h"
#include "Torvel/Transcripts/TranscriptTailerHost.h"
#include "Torvel/Usage/CardAccountProbe.h"
#include "Torvel/Usage/CardAccountProbeHost.h"
#include "Torvel/Usage/UsageState.h"
#include "Torvel/Usage/UsageStateHost.h"

#include <memory>

namespace torvel {

// Naming the class is enough here, since the constructor only takes a reference. The store's
// header does the same in return: it forward-declares this struct and holds it through a
// `std::unique_ptr`.
class StoreCore;

// The components the store owns, each over its own host (or over the shared state alone, where
// that is all it reads). Made once the store's topics are, gone before them; only the store's
// own files see this, a caller includes the one component's header it uses.
struct StoreComponents {
    // The hosts have to be made in the member initialiser list. The default initialisers below
    // dereference them before the constructor's body starts, so a host assigned in the body would
    // come too late. The list's own order has no effect, as members are built in declaration
    // order. The store's `components` pointer can't own this object until the constructor returns,
    // so a part being built must not look for its neighbours through the store.
    explicit StoreComponents(StoreCore& store);
    // The body runs while every member is still alive; the members go afterwards, last declared
    // first. Work that needs several components together belongs in the body, not in one
    // component's own destructor.
    ~StoreComponents();
    // With copying deleted there is no implicit move either, so the object keeps one address for
    // life. That matters because members are built from references to their siblings, as
    // `subagentProgressCards` is from `doneOrigins`.
    StoreComponents(const StoreComponents&) = delete;
    StoreComponents& operator=(const StoreComponents&) = delete;

    // First, so every component's host may call the services and they outlive the components.
    StoreServices services;
    // Must be set before the components are built: `askIntake`, `questionBarNames`,
    // `carriedMarks`, `doneOrigins` and `modelBackfill` are made from it alone, while
    // `subagentProgressCards` and `subagentFolding` take it beside a second argument. Being above
    // them, it also outlives them.
    std::unique_ptr<StoreCards> cards;
    // From here to `visibilityHost`, each pointer is dereferenced once by the initialiser of its
    // component further down, so none may be null by then. No component exists yet while these
    // hosts are built, so a host's constructor must not use one; it can only reach them later,
    // when it is called.
    std::unique_ptr<AlwaysAllowMemoryHost> alwaysAllowMemoryHost;
    std::unique_ptr<AppAskAutoOpenHost> appAskAutoOpenHost;
    std::unique_ptr<CarriedAsksHost> carriedAsksHost;
    std::unique_ptr<ArchiveHost> archiveHost;
    std::unique_ptr<ArchiveUndoHost> archiveUndoHost;
    std::unique_ptr<CardActionsHost> cardActionsHost;
    std::unique_ptr<CardSetsHost> cardSetsHost;
    std::unique_ptr<CodexAppServerHost> codexAppServerHost;
    std::unique_ptr<CodexExecChildrenHost> codexExecChildrenHost;
    std::unique_ptr<HiddenSessionsHost> hiddenSessionsHost;
    std::unique_ptr<ClaudeAgentListCardsHost> claudeAgentListCardsHost;
    std::unique_ptr<ClaudeChildTasksHost> claudeChildTasksHost;
    std::unique_ptr<ClaudeTwinFoldHost> claudeTwinFoldHost;
    std::unique_ptr<CodexSubagentsHost> codexSubagentsHost;
    std::unique_ptr<CardEngagementHost> cardEngagementHost;
    std::unique_ptr<CompletionsHost> completionsHost;
    std::unique_ptr<GitFactsHost> gitFactsHost;
    std::unique_ptr<ClinePromptBackfillHost> clinePromptBackfillHost;
    std::unique_ptr<JustDoneCardsHost> justDoneCardsHost;
    std::unique_ptr<ListReportsHost> listReportsHost;
    std::unique_ptr<HerdrWitnessHost> herdrWitnessHost;
    // Serves `discovery`, although its name breaks the pattern of the others.
    std::unique_ptr<DiscoveryComponentHost> discoveryComponentHost;
    std::unique_ptr<DiscoveryFollowUpsHost> discoveryFollowUpsHost;
    std::unique_ptr<HeartbeatHost> heartbeatHost;
    std::unique_ptr<LivenessHost> livenessHost;
    std::unique_ptr<ManualDoneHost> manualDoneHost;
    std::unique_ptr<PanelOrganizationHost> panelOrganizationHost;
    std::unique_ptr<PendingAsksHost> pendingAsksHost;
    std::unique_ptr<NeedsYouShortcutHost> needsYouShortcutHost;
    std::unique_ptr<PlacementHost> placementHost;
    std::unique_ptr<QuestionJumpDestinationsHost> questionJumpDestinationsHost;
    std::unique_ptr<RemindersHost> remindersHost;
    std::unique_ptr<RemoteRemovalHost> remoteRemovalHost;
    std::unique_ptr<RestoreHost> restoreHost;
    std::unique_ptr<SessionNamesHost> sessionNamesHost;
    std::unique_ptr<PopoversHost> popoversHost;
    std::unique_ptr<RecordsHost> recordsHost;
    std::unique_ptr<RotationHost> rotationHost;
    std::unique_ptr<SubagentFoldingHost> subagentFoldingHost;
    std::unique_ptr<SurfaceRulesHost> surfaceRulesHost;
    std::unique_ptr<TerminalTabTitlesHost> terminalTabTitlesHost;
    std::unique_ptr<TranscriptDeltaHost> transcriptDeltaHost;
    std::unique_ptr<TranscriptQuestionsHost> transcriptQuestionsHost;
    std::unique_ptr<TranscriptTailerHost> transcriptTailerHost;
    // The end of the host block. The order within the block differs from that of the components,
    // which does no harm as long as a host stands above the component built from it. A host for a
    // new component among those below fits here.
    std::unique_ptr<VisibilityHost> visibilityHost;

    // The process watches go last: a component that ends cards as it goes may still stop a watch.
    Liveness liveness{*livenessHost};
    // Asks
    SurfaceRules surfaceRules{*surfaceRulesHost};
    PendingAsks pendingAsks{*pendingAsksHost};
    // Built from the cards directly, so there is no matching host to look for above.
    AskIntake askIntake{*cards};
    AlwaysAllowMemory alwaysAllowMemory{*alwaysAllowMemoryHost};
    CarriedAsks carriedAsks{*carriedAsksHost};
    QuestionBarNames questionBarNames{*cards};
    QuestionJumpDestinations questionJumpDestinations{*questionJumpDestinationsHost};
    // The desktop apps
    AppAskAutoOpen appAskAutoOpen{*appAskAutoOpenHost};
    // The needs-you command
    NeedsYouShortcut needsYouShortcut{*needsYouShortcutHost, NeedsYouShortcut::Services{}};
    // Cards
    ArchiveUndo archiveUndo{*archiveUndoHost};
    Archive archive{*archiveHost};
    CardActions cardActions{*cardActionsHost};
    CardSets cardSets{*cardSetsHost};
    CarriedMarks carriedMarks{*cards};
    HiddenSessions hiddenSessions{*hiddenSessionsHost};
    ManualDone manualDone{*manualDoneHost};
    Placement placement{*placementHost};
    RemoteRemoval remoteRemoval{*remoteRemovalHost};
    SessionNames sessionNames{*sessionNamesHost};
    // Panel organisation
    PanelOrganization panelOrganization{*panelOrganizationHost};
    // Popovers, the list's reports and the cards they engage
    Popovers popovers{*popoversHost};
    ListReports listReports{*listReportsHost};
    CardEngagement cardEngagement{*cardEngagementHost};
    // Completion, just-done cards, rotation and records
    Completions completions{*completionsHost};
    JustDoneCards justDoneCards{*justDoneCardsHost};
    Rotation rotation{*rotationHost};
    Records records{*recordsHost};
    // Git facts
    GitFacts gitFacts{*gitFactsHost};
    // Done
    DoneOrigins doneOrigins{*cards};
    // Needs nothing built before it, unlike its neighbour `doneOrigins`, which must stay above
    // `subagentProgressCards` because that one is handed a reference to it.
    SettleSounds settleSounds;
    Reminders reminders{*remindersHost};
    // Claude Code
    SubagentProgressCards subagentProgressCards{*cards, doneOrigins};
    ClaudeAgentListCards claudeAgentListCards{*claudeAgentListCardsHost};
    ClaudeChildTasks claudeChildTasks{*claudeChildTasksHost};
    // Codex
    CodexExecChildren codexExecChildren{*codexExecChildrenHost};
    CodexAppServerWatch codexAppServer{*codexAppServerHost};
    ClaudeTwinFold claudeTwinFold{*claudeTwinFoldHost};
    // Codex
    CodexSubagents codexSubagents{*codexSubagentsHost};
    // Transcripts
    TranscriptQuestions transcriptQuestions{*transcriptQuestionsHost};
    TranscriptTailer transcriptTailer{*transcriptTailerHost};
    TranscriptDelta transcriptDelta{*transcriptDeltaHost};
    // Jump
    HostProbes hostProbes;
    // Liveness
    Visibility visibility{*visibilityHost};
    // Goes well before `liveness`, which is declared first of the components, so the process
    // watches are still there while this is torn down.
    Heartbeat heartbeat{*heartbeatHost};
    // Discovery
    DiscoveryFollowUps discoveryFollowUps{*discoveryFollowUpsHost};
    // Declared after `discoveryFollowUps`, so it goes first and the follow-ups are still alive
    // during its teardown.
    Discovery discovery{*discoveryComponentHost};
    // Persistence
    ModelBackfill modelBackfill{*cards};
    // Works over a host of its own, where `modelBackfill` just above gets by with the cards.
    ClinePromptBackfill clinePromptBackfill{*clinePromptBackfillHost};
    // Takes both its host and the cards, so it depends on two members of the upper block.
    SubagentFolding subagentFolding{*subagentFoldingHost, *cards};
    ProviderTitles providerTitles;
    Restore restore{*restoreHost};
    // Processes
    ProcessLookup processLookup;
    // Terminal titles
    TerminalTabTitles terminalTabTitles{*terminalTabTitlesHost};
    // herdr
    HerdrWitness herdrWitness{*herdrWitnessHost};
    // The Claude desktop app and usage, each over a host of its own class
    std::unique_ptr<ClaudeAppHost> claudeAppHost;
    // Its host is built only after the components above, and is gone before them, so unlike the
    // hosts in the block it may use those components even in its constructor and destructor. The
    // host must stay above this line.
    ClaudeApp claudeApp{*claudeAppHost};
    std::unique_ptr<UsageStateHost> usageHost;
    // Has no initialiser here, so any argument it needs has to come from the constructor's
    // initialiser list. Keep it below `usageHost`, so that the host is built first and goes last.
    UsageState usage;
    // The cards' account probe, over the same store host class as usage
    std::unique_ptr<CardAccountProbeHost> cardAccountProbeHost;
    // Built last and destroyed first, with everything else still in place. From here teardown runs
    // through `cardAccountProbeHost`, `usage`, `usageHost`, `claudeApp` and `claudeAppHost`, up
    // through the components to `liveness`, then through the host block to `cards` and at last
    // `services`.
    CardAccountProbe cardAccountProbe{*cardAccountProbeHost};
};

} // namespace torvel
