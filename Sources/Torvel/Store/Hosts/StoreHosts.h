/*
 * Declares the factories that connect the store to its components. Each returns a host behind its
 * abstract interface, so a component sees just the calls it needs and not StoreCore. The shared
 * cards come first: makeStoreCards needs the store alone, and its result is passed to the
 * factories that take a second argument. Hosts refer back to the store, which therefore has to
 * outlive them.
 */
#pragma once

#include <memory>

namespace torvel {

// Forward declarations are enough because the signatures use these types only by reference, inside
// a unique_ptr or as a return type. Including this header therefore does not pull in the
// interfaces, and a change to one of them does not recompile every includer. Code that destroys a
// returned host needs the full type, so it must include that host's own header.
class AlwaysAllowMemoryHost;
class AppAskAutoOpenHost;
class StoreCore;
class CarriedAsksHost;
class ArchiveHost;
class ArchiveUndoHost;
class CardActionsHost;
class CardSetsHost;
class CodexAppServerHost;
class CodexExecChildrenHost;
class ClaudeAgentListCardsHost;
class ClaudeChildTasksHost;
class ClaudeTwinFoldHost;
class CodexSubagentsHost;
class CardEngagementHost;
class CompletionsHost;
class ClinePromptBackfillHost;
class GitFactsHost;
class JustDoneCardsHost;
class ListReportsHost;
class LivenessHost;
class DiscoveryFollowUpsHost;
class DiscoveryComponentHost;
class DiscoveryFollowUpsHost;
class HeartbeatHost;
class HerdrWitnessHost;
class HiddenSessionsHost;
class ManualDoneHost;
class PanelOrganizationHost;
class PendingAsksHost;
class NeedsYouShortcutHost;
class PlacementHost;
// A struct that its factory returns by value, not an interface behind a pointer. Declaring the
// factory works with the incomplete type, but calling it needs the full definition.
struct ProviderTitles;
class QuestionJumpDestinationsHost;
class RemindersHost;
class RemoteRemovalHost;
class RestoreHost;
class SessionNamesHost;
class PopoversHost;
class QuestionJumpDestinationsHost;
class RecordsHost;
class RemoteRemovalHost;
class RotationHost;
// The shared state that the two-argument factories take; StoreComponentHost keeps it by reference
// and returns it from cards().
class StoreCards;
class SubagentFoldingHost;
class SurfaceRulesHost;
class TerminalTabTitlesHost;
class TranscriptDeltaHost;
class TranscriptQuestionsHost;
class TranscriptTailerHost;
class VisibilityHost;

// The store's side of its components' hosts, each made over the whole store in its own file of
// `Store/Hosts/`; a host that hands out the shared state hands out `cards`.
std::unique_ptr<StoreCards> makeStoreCards(StoreCore& store);
std::unique_ptr<AlwaysAllowMemoryHost> makeAlwaysAllowMemoryHost(StoreCore& store);
// The second argument must come from an earlier makeStoreCards and stay alive as long as the host.
// Passing it in lets all components work on one StoreCards object instead of each making its own.
std::unique_ptr<AppAskAutoOpenHost> makeAppAskAutoOpenHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<CarriedAsksHost> makeCarriedAsksHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<ArchiveHost> makeArchiveHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<ArchiveUndoHost> makeArchiveUndoHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<CardActionsHost> makeCardActionsHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<CardSetsHost> makeCardSetsHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<CodexAppServerHost> makeCodexAppServerHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<CodexExecChildrenHost> makeCodexExecChildrenHost(StoreCore& store);
std::unique_ptr<HiddenSessionsHost> makeHiddenSessionsHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<ClaudeAgentListCardsHost> makeClaudeAgentListCardsHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<ClaudeChildTasksHost> makeClaudeChildTasksHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<ClaudeTwinFoldHost> makeClaudeTwinFoldHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<CodexSubagentsHost> makeCodexSubagentsHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<CardEngagementHost> makeCardEngagementHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<CompletionsHost> makeCompletionsHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<ClinePromptBackfillHost> makeClinePromptBackfillHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<GitFactsHost> makeGitFactsHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<JustDoneCardsHost> makeJustDoneCardsHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<ListReportsHost> makeListReportsHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<LivenessHost> makeLivenessHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<HerdrWitnessHost> makeHerdrWitnessHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<DiscoveryComponentHost> makeDiscoveryComponentHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<DiscoveryFollowUpsHost> makeDiscoveryFollowUpsHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<HeartbeatHost> makeHeartbeatHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<ManualDoneHost> makeManualDoneHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<PanelOrganizationHost> makePanelOrganizationHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<PendingAsksHost> makePendingAsksHost(StoreCore& store, StoreCards& cards);
// Takes no shared cards, because its host reads the session map and the revisions straight from
// the store.
std::unique_ptr<NeedsYouShortcutHost> makeNeedsYouShortcutHost(StoreCore& store);
std::unique_ptr<PlacementHost> makePlacementHost(StoreCore& store, StoreCards& cards);
// The title reader over the store's own cards.
ProviderTitles makeProviderTitles(StoreCore& store);
std::unique_ptr<QuestionJumpDestinationsHost> makeQuestionJumpDestinationsHost(StoreCore& store, StoreCards& cards);
// Also takes the store alone: the reminders host returns the session map itself from cards(), so a
// StoreCards would have no use there.
std::unique_ptr<RemindersHost> makeRemindersHost(StoreCore& store);
std::unique_ptr<RemoteRemovalHost> makeRemoteRemovalHost(StoreCore& store, StoreCards& cards);
// The restore host reaches into many parts of the store, so those parts must exist by the time its
// methods are called, though not yet when it is made, as the constructor only keeps references.
std::unique_ptr<RestoreHost> makeRestoreHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<SessionNamesHost> makeSessionNamesHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<PopoversHost> makePopoversHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<RecordsHost> makeRecordsHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<RotationHost> makeRotationHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<SubagentFoldingHost> makeSubagentFoldingHost(StoreCore& store);
std::unique_ptr<SurfaceRulesHost> makeSurfaceRulesHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<TerminalTabTitlesHost> makeTerminalTabTitlesHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<TranscriptDeltaHost> makeTranscriptDeltaHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<TranscriptQuestionsHost> makeTranscriptQuestionsHost(StoreCore& store);
std::unique_ptr<TranscriptTailerHost> makeTranscriptTailerHost(StoreCore& store, StoreCards& cards);
std::unique_ptr<VisibilityHost> makeVisibilityHost(StoreCore& store, StoreCards& cards);

} // namespace torvel
