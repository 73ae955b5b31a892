/*
 * Lays out a single child through Qt Quick's polish step. Child changes, changes to the child's
 * implicit size and changes to this item's own size each request a polish, and updatePolish then
 * does all the measuring and placing in one go. The arithmetic for size and placement comes from
 * TopAnchoredFillLayout.
 */
#include "Torvel/Card/Views/TopAnchoredFill.h"

#include "Torvel/Card/TopAnchoredFillLayout.h"

namespace torvel {

TopAnchoredFill::TopAnchoredFill(QQuickItem* parent) : QQuickItem(parent) {}

QQuickItem* TopAnchoredFill::child() const {
    // Only the first child is laid out; any further ones are left where they are.
    const QList<QQuickItem*> children = childItems();
    return children.isEmpty() ? nullptr : children.first();
}

void TopAnchoredFill::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemChildAddedChange && value.item) {
        // A child's implicit size can change without touching this item's geometry, so
        // geometryChange alone would miss it.
        connect(value.item, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
        connect(value.item, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
        polish();
    }
    // polish only schedules the layout, so child() is read later, once the child list has settled.
    if (change == ItemChildRemovedChange) polish();
    QQuickItem::itemChange(change, value);
}

void TopAnchoredFill::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone needs no layout, because the child's position is relative to this item.
    if (newGeometry.size() != oldGeometry.size()) polish();
}

void TopAnchoredFill::updatePolish() {
    using namespace TopAnchoredFillLayout;
    QQuickItem* only = child();
    // A size the parent set is the offer; one left open takes the child's.
    const Proposal offer{widthValid() ? std::optional<double>(width()) : std::nullopt,
                         heightValid() ? std::optional<double>(height()) : std::nullopt};
    const std::optional<Size> wanted =
        only ? std::optional<Size>(Size{only->implicitWidth(), only->implicitHeight()}) : std::nullopt;
    const Size own = TopAnchoredFillLayout::size(offer, wanted);
    // Must come before the placement below: on an axis the parent left open, width() or height()
    // takes on this implicit size.
    setImplicitSize(own.width, own.height);
    if (!only) return;
    const Placement placement = place(offer, 0, 0, {width(), height()});
    // The child keeps the size it chooses under the offer, at most what it is offered.
    const double childWidth = placement.proposal.width ? std::min(only->implicitWidth(), *placement.proposal.width)
                                                       : only->implicitWidth();
    // With a proposed height of 200, a child that wants 300 gets 200 and one that wants 120 keeps
    // 120.
    const double childHeight = placement.proposal.height ? std::min(only->implicitHeight(), *placement.proposal.height)
                                                         : only->implicitHeight();
    only->setSize(QSizeF(childWidth, childHeight));
    // The placement's x is the centre line while setPosition takes the left edge: x 100 with a
    // width of 60 puts the child at 70.
    only->setPosition(QPointF(placement.x - childWidth / 2, placement.y));
}

} // namespace torvel
