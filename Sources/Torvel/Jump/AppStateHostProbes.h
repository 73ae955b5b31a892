#pragma once

#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Store/StoreTopic.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// The store's host probes (their defaults in HostProbes.h): state only.
class AppStateHostProbes : public StoreTopic<AppStateHostProbes> {
public:
    // Whether the session's own terminal tab or pane is the frontmost one.
    TerminalProbe terminalFrontmostProbe = defaultTerminalFrontmostProbe();
    // Whether the session's own tab or pane is the visible one of its terminal.
    TerminalProbe sessionTabVisibleProbe = defaultSessionTabVisibleProbe();
    // The bundle identifier of the frontmost application, none when unknown.
    std::function<std::optional<std::string>()> frontmostApplicationBundleId = defaultFrontmostApplicationBundleId();
};

} // namespace torvel
