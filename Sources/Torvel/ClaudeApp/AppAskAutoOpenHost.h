#pragma once

#include "Torvel/Jump/TerminalProbe.h"
#include "Torvel/Store/IslandSurface.h"

#include <optional>
#include <string>

namespace torvel {

class StoreCards;

// What the panel opening for a desktop app's ask needs of the store: the pending-ask rules and
// the surface they open.
class AppAskAutoOpenHost {
public:
    virtual ~AppAskAutoOpenHost() = default;

    virtual StoreCards& cards() = 0;
    // The store's probe of whether the card's terminal is the frontmost one.
    virtual const TerminalProbe& terminalFrontmostProbe() const = 0;
    virtual bool mayOpenSurface(const IslandSurface& replacing) const = 0;
    virtual void setActiveSessionId(std::optional<std::string> sessionId) = 0;
    virtual bool shouldAutoOpenQuestionSurface(const std::string& forSession) const = 0;
    virtual bool shouldAutoOpenPendingSurface(const std::string& forSession,
                                              const TerminalProbe& isTerminalFrontmost) const = 0;
    virtual bool listHoldsAsksBack() const = 0;
    virtual void cancelCompletionQueue() = 0;
    virtual void openPromptSurface(IslandSurface surface) = 0;
};

} // namespace torvel
