#include "Torvel/Approvals/ResolutionCenterFeed.h"

#include "Torvel/Approvals/ResolutionCenter.h"

#include <QPointer>

namespace torvel {

ResolutionCenterFeed ResolutionCenterFeed::of(ResolutionCenter& center) {
    QPointer<ResolutionCenter> guarded(&center);
    return ResolutionCenterFeed{[guarded](const Sessions& sessions) {
        if (guarded) guarded->observe(sessions);
    }};
}

ResolutionCenterFeed ResolutionCenterFeed::shared() { return of(ResolutionCenter::shared()); }

} // namespace torvel
