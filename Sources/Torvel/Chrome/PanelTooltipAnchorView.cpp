#include "Torvel/Chrome/PanelTooltipAnchorView.h"

#include <QQuickWindow>

namespace torvel {

PanelTooltipAnchorView::PanelTooltipAnchorView(QQuickItem* parent) : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

std::optional<QRectF> PanelTooltipAnchorView::panelFrame() const {
    if (!window() || !window()->contentItem()) return std::nullopt;
    return mapRectToItem(window()->contentItem(), QRectF(0, 0, width(), height()));
}

QVariant PanelTooltipAnchorView::panelFrameForViews() const {
    const std::optional<QRectF> frame = panelFrame();
    return frame ? QVariant(*frame) : QVariant();
}

} // namespace torvel
