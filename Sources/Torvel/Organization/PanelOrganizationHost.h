#pragma once

class QObject;

namespace torvel {

class ClaudeAgentListCensus;
class ClaudeStoreReads;
class PanelArrangement;
class StoreCards;

// What the panel organisation needs of the store.
class PanelOrganizationHost {
public:
    virtual ~PanelOrganizationHost() = default;

    virtual StoreCards& cards() = 0;
    // The panel's arrangement (the placement's): the migration reads its pins and reloads it, the
    // affinity pass publishes its inventory there.
    virtual PanelArrangement& arrangement() = 0;
    // The Claude agent list's census and the desktop app's store reads, which the migration waits for.
    virtual const ClaudeAgentListCensus& claudeAgentListCensus() = 0;
    virtual const ClaudeStoreReads& claudeStoreReads() = 0;
    // Whether the Claude desktop app runs, and whether that is known yet.
    virtual bool claudeDesktopRunning() = 0;
    virtual bool claudeDesktopRunningKnown() = 0;
    // A folder read landed: the next turn's derived refresh runs the pass again.
    virtual void deferDerivedRefresh() = 0;
    virtual void scheduleSave() = 0;
    // What a folder read's result is handed back to the main thread on; a read that outlives it
    // lands nowhere.
    virtual QObject& context() = 0;
};

} // namespace torvel
