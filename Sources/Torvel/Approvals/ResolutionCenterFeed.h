#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <functional>
#include <map>
#include <string>

namespace torvel {

// The process's one resolution centre: the short after-glow that keeps a just-resolved ask on
// screen while it cools.
struct ResolutionCenter {
    using Sessions = std::map<std::string, SessionSnapshot>;

    // Keeps the after-glow in step with the cards after every refresh.
    std::function<void(const Sessions& sessions)> observe;

    // Until the approval cards exist no ask cools on screen.
    static ResolutionCenter standIn();
};

} // namespace torvel
