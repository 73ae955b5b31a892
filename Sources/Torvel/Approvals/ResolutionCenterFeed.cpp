/*
 * Wraps a ResolutionCenter in three callbacks that share one guarded pointer, so a feed may
 * outlive its centre: once the centre is destroyed, observing does nothing, no session counts as
 * cooling and the snapshot map is empty.
 */
#include "Torvel/Approvals/ResolutionCenterFeed.h"

#include "Torvel/Approvals/ResolutionCenter.h"

#include <QPointer>

namespace torvel {

ResolutionCenterFeed ResolutionCenterFeed::of(ResolutionCenter& center) {
    QPointer<ResolutionCenter> guarded(&center);
    ResolutionCenterFeed feed;
    feed.observe = [guarded](const Sessions& sessions, const std::optional<std::set<std::string>>& moved) {
        if (guarded) guarded->observe(sessions, moved);
    };
    feed.isCooling = [guarded](const std::string& sessionId) { return guarded && guarded->isCooling(sessionId); };
    feed.coolingSnapshots = [guarded] { return guarded ? guarded->coolingSnapshots() : Sessions{}; };
    return feed;
}

ResolutionCenterFeed ResolutionCenterFeed::shared() { return of(ResolutionCenter::shared()); }

} // namespace torvel
