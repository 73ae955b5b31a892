#pragma once

#include "TorvelCore/List/Drag/DragSection.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace torvel {

// The frames the rows reported, looked up by key; a later report of one key replaces an earlier.
class DragFrameIndex {
public:
    DragFrameIndex() = default;
    explicit DragFrameIndex(const DragFrames& frames);

    const CardDropResolver::Rect* find(std::string_view key) const;
    std::vector<std::string> keys() const;

private:
    std::unordered_map<std::string, CardDropResolver::Rect> byKey;
};

namespace DragRect {

inline double top(const CardDropResolver::Rect& rect) { return rect.y; }
inline double bottom(const CardDropResolver::Rect& rect) { return rect.y + rect.height; }
inline double middleY(const CardDropResolver::Rect& rect) { return rect.y + rect.height / 2; }
CardDropResolver::Rect united(const CardDropResolver::Rect& a, const CardDropResolver::Rect& b);

} // namespace DragRect

} // namespace torvel
