#include "Torvel/Jump/HostProbes.h"

#include "Torvel/Jump/TerminalHost.h"
#include "Torvel/Terminal/TerminalVisibilityDetector.h"

#include <memory>

namespace torvel {
namespace {

// One desktop connection for every probe of the run, opened at the first question.
const TerminalHost& probeHost() {
    static const TerminalHost host = TerminalHost::system();
    return host;
}

} // namespace

// What cannot be known counts as not in view, so the island still opens for the session's asks.
TerminalProbe defaultTerminalFrontmostProbe() {
    return [](const SessionSnapshot& session) {
        return TerminalVisibilityDetector::isTerminalFrontmostForSession(probeHost(), session) ==
               TerminalVisibility::visible;
    };
}

TerminalProbe defaultSessionTabVisibleProbe() {
    return [](const SessionSnapshot& session) {
        return TerminalVisibilityDetector::isSessionTabVisible(probeHost(), session) == TerminalVisibility::visible;
    };
}

// Applications have no bundle identifiers on this desktop.
std::function<std::optional<std::string>()> defaultFrontmostApplicationBundleId() {
    return [] { return std::optional<std::string>(); };
}

} // namespace torvel
