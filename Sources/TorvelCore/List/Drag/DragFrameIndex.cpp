/*
 * Builds a map from the reported frames for lookup by key, and joins two rectangles into the
 * smallest one that holds both.
 */
#include "TorvelCore/List/Drag/DragFrameIndex.h"

#include <algorithm>

namespace torvel {

DragFrameIndex::DragFrameIndex(const DragFrames& frames) {
    for (const DragFrame& frame : frames) byKey.insert_or_assign(frame.key, frame.frame);
}

const CardDropResolver::Rect* DragFrameIndex::find(std::string_view key) const {
    // The map's default hash takes no string_view, so each lookup builds a string. The pointer
    // returned leads into the map and lasts only as long as its entry.
    const auto found = byKey.find(std::string(key));
    return found == byKey.end() ? nullptr : &found->second;
}

std::vector<std::string> DragFrameIndex::keys() const {
    std::vector<std::string> result;
    result.reserve(byKey.size());
    for (const auto& [key, frame] : byKey) result.push_back(key);
    return result;
}

namespace DragRect {

CardDropResolver::Rect united(const CardDropResolver::Rect& a, const CardDropResolver::Rect& b) {
    const double left = std::min(a.x, b.x);
    const double upper = std::min(a.y, b.y);
    const double right = std::max(a.x + a.width, b.x + b.width);
    // Heights 20 at y 10 and 5 at y 40 give y 10 and height 35, the gap included.
    const double lower = std::max(bottom(a), bottom(b));
    return {left, upper, right - left, lower - upper};
}

} // namespace DragRect

} // namespace torvel
