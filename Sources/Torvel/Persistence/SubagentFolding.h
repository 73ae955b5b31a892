#pragma once

namespace torvel {

class StoreCards;
class SubagentFoldingHost;

// The folding of the Codex helper and Cursor subagent cards the store already holds into their
// parents' cards; each pass is one store operation over the folding passes' host.
class SubagentFolding {
public:
    SubagentFolding(SubagentFoldingHost& host, StoreCards& cards) : host(host), cards(cards) {}

    // True when the store changed.
    bool applyCodexSubsessionModeToKnownSessions();
    bool applyCursorSubsessionModeToKnownSessions();

private:
    SubagentFoldingHost& host;
    StoreCards& cards;
};

} // namespace torvel
