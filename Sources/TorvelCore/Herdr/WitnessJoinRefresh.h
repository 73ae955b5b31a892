#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace torvel {

// What the cards captured of herdr: the pane each card started in, and the environments that name
// a herdr socket (by ascending session id), from which the socket path is resolved.
struct WitnessJoinRefresh {
    std::map<std::string, std::string> capturedPanes;
    std::vector<std::map<std::string, std::string>> socketEnvironments;

    // A card the Claude desktop app hosts inherited its herdr pane from the app's launch, so its
    // pane joins nothing; its environment still points at the socket.
    static WitnessJoinRefresh of(const std::map<std::string, SessionSnapshot>& sessions,
                                 const std::function<bool(const SessionSnapshot&)>& isClaudeDesktopHosted);

    bool operator==(const WitnessJoinRefresh&) const = default;
};

} // namespace torvel
