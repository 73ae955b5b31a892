#pragma once

#include "Torvel/Persistence/SubagentFoldingHost.h"

namespace torvel::CodexSubagentFolding {

// Withdraws the known cards of Codex's internal threads, and folds the card of each helper thread
// into the card of the thread that spawned it (or the nearest ancestor with a card): its asks,
// failure, reminder and progress move there and it lives on as a row of the parent. True when a
// card was withdrawn, a parent's row or progress changed, or the parents' rollouts brought news.
bool applyToKnownSessions(SubagentFoldingHost& host);

} // namespace torvel::CodexSubagentFolding
