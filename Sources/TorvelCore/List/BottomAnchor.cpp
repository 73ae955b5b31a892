/*
 * Decides whether a scroll region follows its growing document. Scroll events set the away flag,
 * repin reads it, and both share the last recorded heights to tell layout changes from reader
 * movement.
 */
#include "TorvelCore/List/BottomAnchor.h"

#include <algorithm>
#include <cmath>

namespace torvel::SessionListView {

void BottomAnchor::scrolled(double offset, double documentHeight, double clipHeight) {
    if (geometryMoved(documentHeight, clipHeight)) return;
    away = !isAtBottom(offset, documentHeight, clipHeight);
}

std::optional<double> BottomAnchor::repin(double offset, double documentHeight, double clipHeight) {
    if (away) return std::nullopt;
    const double target = std::max(0.0, documentHeight - clipHeight);
    if (std::abs(offset - target) <= 0.5) return std::nullopt;
    // Recording the heights here lets the next scroll event with the same heights count as the
    // reader's. Document 1000 and clip 400 give target 600.
    geometryMoved(documentHeight, clipHeight);
    return target;
}

bool BottomAnchor::geometryMoved(double documentHeight, double clipHeight) {
    const bool moved = documentHeight != lastDocumentHeight || clipHeight != lastClipHeight;
    lastDocumentHeight = documentHeight;
    lastClipHeight = clipHeight;
    return moved;
}

} // namespace torvel::SessionListView
