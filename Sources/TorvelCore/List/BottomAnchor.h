#pragma once

#include <optional>

namespace torvel::SessionListView {

// Keeps a scroll region at the bottom of its document while the document grows, until the reader
// scrolls away from the bottom; scrolling back within 2 points of it pins the region again. A
// change of offset that comes with a change of either height is the geometry moving, not the
// reader. Heights and offsets in points, the offset from the document's top.
class BottomAnchor {
public:
    // The region's offset changed, not by `repin`.
    void scrolled(double offset, double documentHeight, double clipHeight);
    // Where the region must scroll to stay pinned, when it is off by more than half a point;
    // none while the reader is away or when it stands there already.
    std::optional<double> repin(double offset, double documentHeight, double clipHeight);

    bool readerScrolledAway() const { return away; }

    static bool isAtBottom(double offset, double documentHeight, double clipHeight) {
        return offset + clipHeight >= documentHeight - 2;
    }

private:
    // Records the heights and says whether either changed since the last record.
    bool geometryMoved(double documentHeight, double clipHeight);

    bool away = false;
    double lastDocumentHeight = -1;
    double lastClipHeight = -1;
};

} // namespace torvel::SessionListView
