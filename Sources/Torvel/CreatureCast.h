#pragma once

#include <functional>
#include <set>
#include <string>

namespace torvel {

// The process's one creature cast: which creature sits at which session.
struct CreatureCast {
    // Drops the seats of sessions that are no longer live.
    std::function<void(const std::set<std::string>& liveSessionKeys)> prune;

    // Until creatures exist no seat is kept, so there is nothing to prune.
    static CreatureCast standIn();
};

} // namespace torvel
