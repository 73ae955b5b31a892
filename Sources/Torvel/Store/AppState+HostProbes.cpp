#include "Torvel/Store/AppState.h"

namespace torvel {

// No terminal on this system tells which tab is in front, so a session's own terminal is never
// taken for frontmost and its tab never for the visible one: the island opens for its asks.
AppState::TerminalProbe AppState::defaultTerminalFrontmostProbe() {
    return [](const SessionSnapshot&) { return false; };
}

AppState::TerminalProbe AppState::defaultSessionTabVisibleProbe() {
    return [](const SessionSnapshot&) { return false; };
}

std::function<std::optional<std::string>()> AppState::defaultFrontmostApplicationBundleId() {
    return [] { return std::optional<std::string>(); };
}

} // namespace torvel
