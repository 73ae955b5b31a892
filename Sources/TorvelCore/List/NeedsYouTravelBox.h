#pragma once

#include "TorvelCore/Support/PanelGeometry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace torvel::SessionListView {

using TravelSources = std::map<std::string, PanelRect>;

// Where the given cards stand in the window's content now, the starting points of their travel
// onto the needs-you plate: the measured frames (in the list document) that meet the visible part
// of the document, moved by the document's origin in the content. Nothing while the list is not
// live, for no ids, or without a visible document.
TravelSources needsYouSources(bool menusActive, const std::set<std::string>& ids,
                              const std::map<std::string, PanelRect>& documentFrames,
                              const std::optional<PanelRect>& visibleDocument, PanelPoint documentOrigin);

// The travel sources of the last move onto the plate, kept per move token so that every render
// of one move reads the frames taken just before it. The first render after the list comes on
// screen never has sources: cards already on the plate then do not travel.
class NeedsYouTravelBox {
public:
    // The remembered sources for this token, or the builder's for a new one.
    const TravelSources& sources(std::int64_t token, const std::function<TravelSources()>& build);
    std::optional<PanelRect> source(const std::string& id) const;
    // Whether the plate's next change of height is the move's growth, which animates; asking clears it.
    bool takeGrowthOwed();
    // The list left the screen: its next render is a first one again.
    void reset() { *this = NeedsYouTravelBox(); }

private:
    std::optional<std::int64_t> token;
    TravelSources remembered;
    bool growthOwed = false;
};

} // namespace torvel::SessionListView
