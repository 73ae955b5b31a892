#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace torvel {

class ResolutionCenter;

// How the store hands its cards to the after-glow after every refresh, and what it reads back:
// the cards still cooling, which its hidden filter never hides. Tests watch the calls.
struct ResolutionCenterFeed {
    using Sessions = std::map<std::string, SessionSnapshot>;

    // `moved`: the cards that moved since the last observe, when known.
    std::function<void(const Sessions& sessions, const std::optional<std::set<std::string>>& moved)> observe;
    std::function<bool(const std::string& sessionId)> isCooling = [](const std::string&) { return false; };
    // The frozen snapshots of the cards still cooling, which the panel grouping keeps on the plate.
    std::function<Sessions()> coolingSnapshots = [] { return Sessions{}; };

    static ResolutionCenterFeed of(ResolutionCenter& center);
    // The app's one centre.
    static ResolutionCenterFeed shared();
};

} // namespace torvel
