#pragma once

#include <string>
#include <vector>

namespace torvel {

// The pinned group labels and the pin keys of pinned sessions, first pin first.
struct PanelPins {
    std::vector<std::string> pinnedWorkspaces;
    std::vector<std::string> pinnedSessions;

    static const PanelPins& none();

    bool operator==(const PanelPins&) const = default;
};

} // namespace torvel
