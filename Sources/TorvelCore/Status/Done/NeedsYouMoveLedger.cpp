/*
 * Tracks arrivals by comparing each plate with the one before. Observations count only between
 * seed and forget; outside that span observe changes nothing.
 */
#include "TorvelCore/Status/Done/NeedsYouMoveLedger.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace torvel {

bool NeedsYouMoveLedger::observe(const Ids& standing, const std::function<bool(const std::string& id)>& announces) {
    if (!plateObserved) return false;
    // The new plate becomes the baseline at once, so a stander that announces refuses is not asked
    // about again unless it leaves and returns.
    const Ids previous = std::exchange(*plateObserved, standing);
    bool changed = false;
    Ids stillStanding;
    std::set_intersection(arriving.begin(), arriving.end(), standing.begin(), standing.end(),
                          std::inserter(stillStanding, stillStanding.end()));
    // Cards that left the plate stop arriving without a new token.
    if (stillStanding != arriving) {
        arriving = std::move(stillStanding);
        changed = true;
    }
    Ids announced;
    for (const std::string& id : standing) {
        if (!previous.contains(id) && announces(id)) announced.insert(id);
    }
    if (announced.empty()) return changed;
    moved(announced);
    return true;
}

void NeedsYouMoveLedger::moved(const Ids& ids) {
    arriving.insert(ids.begin(), ids.end());
    ++token;
}

bool NeedsYouMoveLedger::forget() {
    plateObserved.reset();
    if (arriving.empty()) return false;
    arriving.clear();
    return true;
}

} // namespace torvel
