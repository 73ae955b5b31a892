#include "Torvel/Jump/HostProbes.h"

namespace torvel {

// No terminal on this system tells which tab is in front, so a session's own terminal is never
// taken for frontmost and its tab never for the visible one: the island opens for its asks.
TerminalProbe defaultTerminalFrontmostProbe() {
    return [](const SessionSnapshot&) { return false; };
}

TerminalProbe defaultSessionTabVisibleProbe() {
    return [](const SessionSnapshot&) { return false; };
}

std::function<std::optional<std::string>()> defaultFrontmostApplicationBundleId() {
    return [] { return std::optional<std::string>(); };
}

} // namespace torvel
