#pragma once

#include "Torvel/Jump/TerminalProbe.h"

#include <optional>
#include <string>

class QObject;

namespace torvel {

class IslandSurface;
class Popovers;
class StoreCards;

// What the completion queue needs of the store: the surface rules that decide whether a card may
// open, the active card, the asks that come first, and the popovers that hold the deadline.
class CompletionsHost {
public:
    virtual ~CompletionsHost() = default;

    virtual StoreCards& cards() = 0;
    virtual const Popovers& popovers() = 0;
    // Whether the card may open on its own now, with the store's frontmost-terminal probe.
    virtual bool shouldAutoOpenPendingSurface(const std::string& sessionId) = 0;
    // Whether the session's own terminal tab is the visible one; may block, so asked off the main thread.
    virtual TerminalProbe sessionTabVisibleProbe() = 0;
    virtual bool mayOpenSurface(const IslandSurface& surface) = 0;
    virtual void setActiveSessionId(const std::optional<std::string>& sessionId) = 0;
    // Shows the next waiting ask; false when none took the island.
    virtual bool showNextPending() = 0;
    // What the off-thread answer is guarded by: it lands only while this lives.
    virtual QObject* context() = 0;
};

} // namespace torvel
