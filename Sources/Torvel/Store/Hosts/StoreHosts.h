#pragma once

#include "Torvel/Done/SettleSounds.h"

#include <memory>

namespace torvel {

class AppAskAutoOpenHost;
class AppState;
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
std::unique_ptr<StoreCards> makeStoreCards(AppState& store);
std::unique_ptr<AppAskAutoOpenHost> makeAppAskAutoOpenHost(AppState& store, StoreCards& cards);
std::unique_ptr<CarriedAsksHost> makeCarriedAsksHost(AppState& store, StoreCards& cards);
std::unique_ptr<ArchiveHost> makeArchiveHost(AppState& store, StoreCards& cards);
std::unique_ptr<ArchiveUndoHost> makeArchiveUndoHost(AppState& store, StoreCards& cards);
std::unique_ptr<CardActionsHost> makeCardActionsHost(AppState& store, StoreCards& cards);
std::unique_ptr<CardSetsHost> makeCardSetsHost(AppState& store, StoreCards& cards);
std::unique_ptr<CodexAppServerHost> makeCodexAppServerHost(AppState& store, StoreCards& cards);
std::unique_ptr<CodexExecChildrenHost> makeCodexExecChildrenHost(AppState& store);
std::unique_ptr<HiddenSessionsHost> makeHiddenSessionsHost(AppState& store, StoreCards& cards);
std::unique_ptr<ClaudeAgentListCardsHost> makeClaudeAgentListCardsHost(AppState& store, StoreCards& cards);
std::unique_ptr<ClaudeChildTasksHost> makeClaudeChildTasksHost(AppState& store, StoreCards& cards);
std::unique_ptr<ClaudeTwinFoldHost> makeClaudeTwinFoldHost(AppState& store, StoreCards& cards);
std::unique_ptr<CodexSubagentsHost> makeCodexSubagentsHost(AppState& store, StoreCards& cards);
std::unique_ptr<CardEngagementHost> makeCardEngagementHost(AppState& store, StoreCards& cards);
std::unique_ptr<CompletionsHost> makeCompletionsHost(AppState& store, StoreCards& cards);
std::unique_ptr<GitFactsHost> makeGitFactsHost(AppState& store, StoreCards& cards);
std::unique_ptr<JustDoneCardsHost> makeJustDoneCardsHost(AppState& store, StoreCards& cards);
std::unique_ptr<ListReportsHost> makeListReportsHost(AppState& store, StoreCards& cards);
std::unique_ptr<LivenessHost> makeLivenessHost(AppState& store, StoreCards& cards);
std::unique_ptr<HerdrWitnessHost> makeHerdrWitnessHost(AppState& store, StoreCards& cards);
std::unique_ptr<DiscoveryComponentHost> makeDiscoveryComponentHost(AppState& store, StoreCards& cards);
std::unique_ptr<DiscoveryFollowUpsHost> makeDiscoveryFollowUpsHost(AppState& store, StoreCards& cards);
std::unique_ptr<HeartbeatHost> makeHeartbeatHost(AppState& store, StoreCards& cards);
std::unique_ptr<ManualDoneHost> makeManualDoneHost(AppState& store, StoreCards& cards);
std::unique_ptr<PanelOrganizationHost> makePanelOrganizationHost(AppState& store, StoreCards& cards);
std::unique_ptr<PendingAsksHost> makePendingAsksHost(AppState& store, StoreCards& cards);
std::unique_ptr<NeedsYouShortcutHost> makeNeedsYouShortcutHost(AppState& store);
std::unique_ptr<PlacementHost> makePlacementHost(AppState& store, StoreCards& cards);
// The title reader over the store's own cards.
ProviderTitles makeProviderTitles(AppState& store);
std::unique_ptr<QuestionJumpDestinationsHost> makeQuestionJumpDestinationsHost(AppState& store, StoreCards& cards);
std::unique_ptr<RemindersHost> makeRemindersHost(AppState& store);
std::unique_ptr<RemoteRemovalHost> makeRemoteRemovalHost(AppState& store, StoreCards& cards);
std::unique_ptr<RestoreHost> makeRestoreHost(AppState& store, StoreCards& cards);
std::unique_ptr<SessionNamesHost> makeSessionNamesHost(AppState& store, StoreCards& cards);
std::unique_ptr<PopoversHost> makePopoversHost(AppState& store, StoreCards& cards);
std::unique_ptr<QuestionJumpDestinationsHost> makeQuestionJumpDestinationsHost(AppState& store, StoreCards& cards);
std::unique_ptr<RecordsHost> makeRecordsHost(AppState& store, StoreCards& cards);
std::unique_ptr<RemoteRemovalHost> makeRemoteRemovalHost(AppState& store, StoreCards& cards);
std::unique_ptr<RotationHost> makeRotationHost(AppState& store, StoreCards& cards);
SettleSounds::Host makeSettleSoundsHost(AppState& store);
std::unique_ptr<SubagentFoldingHost> makeSubagentFoldingHost(AppState& store);
std::unique_ptr<SurfaceRulesHost> makeSurfaceRulesHost(AppState& store, StoreCards& cards);
std::unique_ptr<TerminalTabTitlesHost> makeTerminalTabTitlesHost(AppState& store, StoreCards& cards);
std::unique_ptr<TranscriptDeltaHost> makeTranscriptDeltaHost(AppState& store, StoreCards& cards);
std::unique_ptr<TranscriptQuestionsHost> makeTranscriptQuestionsHost(AppState& store);
std::unique_ptr<TranscriptTailerHost> makeTranscriptTailerHost(AppState& store, StoreCards& cards);
std::unique_ptr<VisibilityHost> makeVisibilityHost(AppState& store, StoreCards& cards);

} // namespace torvel
