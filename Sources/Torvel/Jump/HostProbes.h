#pragma once

#include "Torvel/Jump/TerminalProbe.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// Whether the session's own terminal tab or pane is the frontmost one.
TerminalProbe defaultTerminalFrontmostProbe();
// Whether the session's own tab or pane is the visible one of its terminal.
TerminalProbe defaultSessionTabVisibleProbe();
// The bundle identifier of the frontmost application, none when unknown.
std::function<std::optional<std::string>()> defaultFrontmostApplicationBundleId();

// The store's host probes, each this machine's unless a test puts its own in place.
class HostProbes {
public:
    // Whether the session's own terminal tab or pane is the frontmost one.
    TerminalProbe terminalFrontmostProbe = defaultTerminalFrontmostProbe();
    // Whether the session's own tab or pane is the visible one of its terminal.
    TerminalProbe sessionTabVisibleProbe = defaultSessionTabVisibleProbe();
    // The bundle identifier of the frontmost application, none when unknown.
    std::function<std::optional<std::string>()> frontmostApplicationBundleId = defaultFrontmostApplicationBundleId();
};

} // namespace torvel
