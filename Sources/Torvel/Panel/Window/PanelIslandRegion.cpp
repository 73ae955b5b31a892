#include "Torvel/Panel/Window/PanelIslandRegion.h"

#include "Torvel/Card/Glyphs/NotchPanelShape.h"
#include "Torvel/Chrome/Tooltips/PanelTooltipOverlay.h"

#include <algorithm>
#include <cmath>

namespace torvel::PanelIslandRegion {

namespace {

// Whole pixels covering `shape`, rounded outwards so an antialiased edge is still inside.
QRect covering(const QRectF& shape) {
    return QRect(QPoint(static_cast<int>(std::floor(shape.left())), static_cast<int>(std::floor(shape.top()))),
                 QPoint(static_cast<int>(std::ceil(shape.right())) - 1, static_cast<int>(std::ceil(shape.bottom())) - 1));
}

// A rectangle whose four corners are quarter circles of `radius`.
QRegion rounded(const QRect& rect, int radius) {
    radius = std::max(0, std::min({radius, rect.width() / 2, rect.height() / 2}));
    QRegion region(rect.x(), rect.y() + radius, rect.width(), rect.height() - 2 * radius);
    region += QRect(rect.x() + radius, rect.y(), rect.width() - 2 * radius, rect.height());
    for (const int y : {rect.y(), rect.bottom() + 1 - 2 * radius}) {
        region += QRegion(rect.x(), y, 2 * radius, 2 * radius, QRegion::Ellipse);
        region += QRegion(rect.right() + 1 - 2 * radius, y, 2 * radius, 2 * radius, QRegion::Ellipse);
    }
    return region;
}

QRegion bubble(const QRect& whole, const std::optional<QRectF>& tooltipBubble) {
    if (!tooltipBubble || tooltipBubble->isEmpty()) return {};
    const auto corner = static_cast<int>(std::ceil(PanelTooltipOverlay::cornerRadius));
    return rounded(covering(*tooltipBubble).intersected(whole), corner);
}

// The sheet as it is drawn, centred at the top; the whole window until its height is known.
QRegion openSheet(const QRect& whole, double islandWidth, double islandHeight, double notchHeight) {
    if (!(islandWidth > 0) || !(islandHeight > 0)) return QRegion(whole);
    const double width = std::min(islandWidth, static_cast<double>(whole.width()));
    const QRectF frame((whole.width() - width) / 2, 0, width, std::min(islandHeight, static_cast<double>(whole.height())));
    const QPainterPath outline = NotchPanelShape::openSheet(notchHeight).path(frame);
    return QRegion(outline.toFillPolygon().toPolygon(), Qt::WindingFill).intersected(covering(frame));
}

} // namespace

QRegion of(QSize window, double islandWidth, double notchHeight, bool open, bool hiddenByRule,
           const std::optional<QRectF>& tooltipBubble, double islandHeight) {
    if (hiddenByRule || window.isEmpty()) return {};
    const QRect whole(QPoint(0, 0), window);
    if (open) return openSheet(whole, islandWidth, islandHeight, notchHeight) + bubble(whole, tooltipBubble);
    if (!(islandWidth > 0) || !(notchHeight > 0)) return {};
    const double width = std::min(islandWidth, static_cast<double>(window.width()));
    const QRect pillRect = covering(QRectF((window.width() - width) / 2, 0, width, notchHeight)).intersected(whole);
    // The pill meets the top edge square and rounds off below, as it is drawn; without a
    // compositor this is also the window's visible shape.
    const int height = pillRect.height();
    const int radius = std::min(height / 2, pillRect.width() / 2);
    QRegion region(pillRect.x(), 0, pillRect.width(), height - radius);
    region += QRect(pillRect.x() + radius, 0, pillRect.width() - 2 * radius, height);
    region += QRegion(pillRect.x(), 0, 2 * radius, height, QRegion::Ellipse);
    region += QRegion(pillRect.right() + 1 - 2 * radius, 0, 2 * radius, height, QRegion::Ellipse);
    return region + bubble(whole, tooltipBubble);
}

} // namespace torvel::PanelIslandRegion
