#pragma once

#include <QRectF>
#include <QRegion>
#include <QSize>

#include <optional>

// The part of the panel window that is the island the user sees and clicks; the rest of the window
// lets clicks through to the windows below.
namespace torvel::PanelIslandRegion {

// The closed island is a pill of the island's width at the top centre, square along the top edge
// and round below; the open panel is its sheet's outline, `islandHeight` tall (the whole window
// while that height is unknown); a panel hidden by rule has no island at all. A tooltip bubble
// standing outside the island joins it while it is drawn, with the bubble's rounded corners, so
// the bubble is seen where the window is cut to its island.
// Window coordinates, whole pixels covering the shape.
QRegion of(QSize window, double islandWidth, double notchHeight, bool open, bool hiddenByRule,
           const std::optional<QRectF>& tooltipBubble = std::nullopt, double islandHeight = 0);

} // namespace torvel::PanelIslandRegion
