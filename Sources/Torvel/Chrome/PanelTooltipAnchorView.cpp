/*
 * Reports a control's place and the pointer's coming and going to the tooltip centre. The owner
 * sets the pointer state, and each change goes to the centre with the site's id, the text and the
 * anchor. The site holds a callback to this item's frame in the window.
 */
#include "Torvel/Chrome/PanelTooltipAnchorView.h"

#include "Torvel/Chrome/Tooltips/PanelTooltipCenter.h"

#include <QQuickWindow>

namespace torvel {

PanelTooltipAnchorView::PanelTooltipAnchorView(QQuickItem* parent)
    : QQuickItem(parent), center(&PanelTooltipCenter::shared()) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    site.nativeAnchorFrame = [this] { return panelFrame(); };
}

// A control that leaves the screen under the pointer takes its bubble with it.
PanelTooltipAnchorView::~PanelTooltipAnchorView() {
    // Only an entry that has had no exit yet is ended here.
    if (inside && center) center->hover(site.id, tip.toStdString(), QRectF(), false);
}

std::optional<QRectF> PanelTooltipAnchorView::panelFrame() const {
    if (!window() || !window()->contentItem()) return std::nullopt;
    // An untransformed item of 100 by 20 at (30, 40) in the content gives exactly that rectangle.
    return mapRectToItem(window()->contentItem(), QRectF(0, 0, width(), height()));
}

QVariant PanelTooltipAnchorView::panelFrameForViews() const {
    const std::optional<QRectF> frame = panelFrame();
    return frame ? QVariant(*frame) : QVariant();
}

void PanelTooltipAnchorView::setText(const QString& text) {
    if (tip == text) return;
    tip = text;
    Q_EMIT textChanged();
}

void PanelTooltipAnchorView::setMaximumWidth(qreal width) {
    if (widthLimit == width) return;
    widthLimit = width;
    Q_EMIT maximumWidthChanged();
}

void PanelTooltipAnchorView::setPointerInside(bool pointerInside) {
    if (inside == pointerInside) return;
    inside = pointerInside;
    // The guarded pointer is null once the centre has been destroyed, and the item then only keeps
    // its own state.
    if (center)
        center->hover(site.id, tip.toStdString(), site.hoverAnchor(), inside,
                      widthLimit > 0 ? std::optional<double>(widthLimit) : std::nullopt);
    Q_EMIT pointerInsideChanged();
}

void PanelTooltipAnchorView::setCenter(PanelTooltipCenter* given) { center = given; }

} // namespace torvel
