#pragma once

namespace torvel {

// A change the store's plain side tells the views of: each names one of the store's signals, so a
// component or its host can announce it without seeing the store's Qt face.
enum class StoreChange {
    justDone,
    pinnedSessionIds,
    sealedSessionIds,
    pendingSessionIds,
    archivedRowCount,
    archiveUndoStack,
    herdrRoster,
    herdrRosterSocketPath,
    pendingWitnessRosterSocketPath,
    herdrWitnessUsable,
    sessionWorkspaceLabels,
    sessionHerdrAccounts,
    needsYouMoves,
    limitBoxDismissedStalls,
    engagedPlaces,
    cardMenuOpen,
    claudeOrphanChildTasks,
    claudeBlindNoticeShown,
    claudeBlindNoticeDismissed,
    codexCLIQuestions,
    codexCLIQuestionsStarted,
};

} // namespace torvel
