#pragma once

#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel {

// One decision of the island's hover gate: whether it opened or stayed shut, and why.
struct HoverGateRecord {
    TimePoint timestamp = distantPast();
    bool hovering = false;
    std::string decision;
    // The surface's case name, with the session id for a card surface.
    std::string surface;
    std::optional<std::string> activeSessionId;
    // The event loop the decision ran in: "none", "default" or "nested" (a modal loop).
    std::string runLoopMode;
    std::string detail;

    bool operator==(const HoverGateRecord&) const = default;
};

} // namespace torvel
