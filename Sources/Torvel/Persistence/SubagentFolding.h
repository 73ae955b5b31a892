#pragma once

#include "Torvel/Store/StoreTopic.h"

namespace torvel {

// The store's subagent folding of known cards (Persistence/AppState+CodexFolding.cpp,
// +CursorFolding.cpp).
class AppStateSubagentFolding : public StoreTopic<AppStateSubagentFolding> {
public:
    // Fold the Codex helper and Cursor subagent cards the store already holds into their parents'
    // cards; true when the store changed.
    bool applyCodexSubsessionModeToKnownSessions();
    bool applyCursorSubsessionModeToKnownSessions();
};

} // namespace torvel
