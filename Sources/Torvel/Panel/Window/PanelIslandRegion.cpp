#include "Torvel/Panel/Window/PanelIslandRegion.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace torvel::PanelIslandRegion {

QRegion of(QSize window, double islandWidth, double notchHeight, bool open, bool hiddenByRule) {
    if (hiddenByRule || window.isEmpty()) return {};
    const QRect whole(QPoint(0, 0), window);
    if (open) return QRegion(whole);
    if (!(islandWidth > 0) || !(notchHeight > 0)) return {};
    const double width = std::min(islandWidth, static_cast<double>(window.width()));
    const QRectF pill((window.width() - width) / 2, 0, width, notchHeight);
    // Rounded outwards, so the pill's antialiased edge is still inside.
    const QRect covering(QPoint(static_cast<int>(std::floor(pill.left())), 0),
                         QPoint(static_cast<int>(std::ceil(pill.right())) - 1,
                                static_cast<int>(std::ceil(pill.bottom())) - 1));
    const QRect pillRect = covering.intersected(whole);
    // The pill meets the top edge square and rounds off below, as it is drawn; without a
    // compositor this is also the window's visible shape.
    const int height = pillRect.height();
    const int radius = std::min(height / 2, pillRect.width() / 2);
    QRegion region(pillRect.x(), 0, pillRect.width(), height - radius);
    region += QRect(pillRect.x() + radius, 0, pillRect.width() - 2 * radius, height);
    region += QRegion(pillRect.x(), 0, 2 * radius, height, QRegion::Ellipse);
    region += QRegion(pillRect.right() + 1 - 2 * radius, 0, 2 * radius, height, QRegion::Ellipse);
    return region;
}

} // namespace torvel::PanelIslandRegion
