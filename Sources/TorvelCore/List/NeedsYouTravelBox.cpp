/*
 * Picks where cards start their travel and remembers that choice for the length of one move.
 * needsYouSources makes a map from measured frames, and NeedsYouTravelBox stores such a map under
 * a move token, calling its builder only when the token changes.
 */
#include "TorvelCore/List/NeedsYouTravelBox.h"

namespace torvel::SessionListView {

namespace {

// The comparisons are strict, so rectangles that only share an edge do not meet: x 0 with width 10
// misses one starting at x 10.
bool intersects(const PanelRect& a, const PanelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace

TravelSources needsYouSources(bool menusActive, const std::set<std::string>& ids,
                              const std::map<std::string, PanelRect>& documentFrames,
                              const std::optional<PanelRect>& visibleDocument, PanelPoint documentOrigin) {
    TravelSources sources;
    if (!menusActive || ids.empty() || !visibleDocument) return sources;
    for (const std::string& id : ids) {
        auto frame = documentFrames.find(id);
        if (frame == documentFrames.end() || !intersects(frame->second, *visibleDocument)) continue;
        // The copy is shifted only after the overlap test, because frame and visible part share
        // document coordinates.
        PanelRect moved = frame->second;
        moved.x += documentOrigin.x;
        moved.y += documentOrigin.y;
        sources.emplace(id, moved);
    }
    return sources;
}

const TravelSources& NeedsYouTravelBox::sources(std::int64_t moveToken, const std::function<TravelSources()>& build) {
    if (token == moveToken) return remembered;
    const bool first = !token.has_value();
    token = moveToken;
    remembered = first ? TravelSources{} : build();
    growthOwed = !first;
    return remembered;
}

std::optional<PanelRect> NeedsYouTravelBox::source(const std::string& id) const {
    auto found = remembered.find(id);
    if (found == remembered.end()) return std::nullopt;
    return found->second;
}

bool NeedsYouTravelBox::takeGrowthOwed() {
    const bool owed = growthOwed;
    growthOwed = false;
    return owed;
}

} // namespace torvel::SessionListView
