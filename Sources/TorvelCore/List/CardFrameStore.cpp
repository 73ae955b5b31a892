/*
 * Keeps the measured card frames beside the one height last charged to the layout. Each new
 * measurement is checked against that charge, and the result tells the caller whether it is
 * outdated.
 */
#include "TorvelCore/List/CardFrameStore.h"

namespace torvel {

bool CardFrameStore::chargeIsStale() const {
    if (!charged) return false;
    const auto& [id, height] = *charged;
    auto frame = frameMap.find(id);
    // A missing frame makes the charge stale only if a height had been charged.
    if (frame == frameMap.end()) return height.has_value();
    return !height || frame->second.height != *height;
}

bool CardFrameStore::store(Frames frames) {
    frameMap = std::move(frames);
    return chargeIsStale();
}

bool CardFrameStore::report(const std::string& id, std::optional<Rect> frame) {
    if (frame) {
        frameMap.insert_or_assign(id, *frame);
    } else {
        frameMap.erase(id);
    }
    return chargeIsStale();
}

std::optional<double> CardFrameStore::chargedHeight(const std::string& id) {
    std::optional<double> height;
    auto frame = frameMap.find(id);
    if (frame != frameMap.end()) height = frame->second.height;
    // An unmeasured card is charged too, with no height, so its first frame makes the charge
    // stale.
    charged = std::pair{id, height};
    return height;
}

} // namespace torvel
