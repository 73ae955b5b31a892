#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <functional>
#include <map>
#include <string>

namespace torvel {

class ResolutionCenter;

// How the store hands its cards to the after-glow after every refresh; tests watch the calls.
struct ResolutionCenterFeed {
    using Sessions = std::map<std::string, SessionSnapshot>;

    std::function<void(const Sessions& sessions)> observe;

    static ResolutionCenterFeed of(ResolutionCenter& center);
    // The app's one centre.
    static ResolutionCenterFeed shared();
};

} // namespace torvel
