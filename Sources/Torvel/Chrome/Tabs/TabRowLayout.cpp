/*
 * Sizes and places the tab group and the door from their measured sizes. The door is placed first
 * from the trailing edge; the group then picks a width by whether its comfortable size leaves the
 * door's room on both sides, and its position, height and rung all follow from that width.
 */
#include "Torvel/Chrome/Tabs/TabRowLayout.h"

#include <algorithm>
#include <cmath>

namespace torvel {

namespace {

// Room kept for the door on each side, so the group centres on the whole row.
double doorReserve(double doorWidth) {
    // A door 60 wide reserves (60 + 8 + 12) * 2 = 160. Without a door the gap and inset still
    // count, which makes 40.
    return (doorWidth + TabRowLayout::doorGap + TabRowLayout::edgeInset) * 2;
}

// An infinite or NaN proposal counts as none, so the ideal size is used instead.
bool given(std::optional<double> length) { return length && std::isfinite(*length); }

} // namespace

TabRung TabRowLayout::Group::rungFor(std::optional<double> offeredWidth) const {
    if (!offeredWidth || comfortable.width() <= *offeredWidth) return TabRung::comfortable;
    return TabRung::tight;
}

QSizeF TabRowLayout::Group::sizeFor(std::optional<double> offeredWidth) const {
    return rungFor(offeredWidth) == TabRung::comfortable ? comfortable : tight;
}

QSizeF TabRowLayout::sizeThatFits(std::optional<double> proposedWidth, std::optional<double> proposedHeight,
                                  const std::optional<Group>& group, const std::optional<QSizeF>& door) {
    const QSizeF groupIdeal = group ? group->sizeFor(std::nullopt) : QSizeF(0, 0);
    const QSizeF doorIdeal = door.value_or(QSizeF(0, 0));
    const double width = given(proposedWidth) ? *proposedWidth : groupIdeal.width() + doorReserve(doorIdeal.width());
    const double height = given(proposedHeight) ? *proposedHeight : std::max(groupIdeal.height(), doorIdeal.height());
    return QSizeF(width, height);
}

TabRowLayout::Placement TabRowLayout::place(const QRectF& bounds, const std::optional<Group>& group,
                                            const std::optional<QSizeF>& door) {
    Placement placement;
    const double rowWidth = bounds.width();
    const double doorWidth = door ? door->width() : 0;
    if (door) {
        placement.door = QRectF(bounds.left() + rowWidth - edgeInset - doorWidth,
                                bounds.center().y() - door->height() / 2, doorWidth, door->height());
    }
    if (!group) return placement;

    const double natural = group->sizeFor(std::nullopt).width();
    // Offering just under the comfortable width makes the group answer with its tight size. The
    // minimum below keeps the fallback from being wider than the comfortable width.
    const double probe = group->sizeFor(std::max(natural - 1, 0.0)).width();
    const double narrow = std::min(probe, natural);
    // With a door of 60 and a comfortable width of 300, the row must be at least 460 wide to keep
    // that width.
    const double chosen = rowWidth >= doorReserve(doorWidth) + natural ? natural : narrow;
    // Centred, unless that would come within the gap of the door. With a door of 60 and a chosen
    // width of 240, a row of 380 centres at 70 but the door allows 60, so 60 is used; a row of 300
    // would give -20, so the inset of 12 wins.
    const double x = bounds.left() +
                     std::max(edgeInset, std::min(rowWidth - edgeInset - doorWidth - doorGap - chosen, (rowWidth - chosen) / 2));
    const QSizeF shown = group->sizeFor(chosen);
    placement.group = QRectF(x, bounds.center().y() - shown.height() / 2, chosen, shown.height());
    placement.groupRung = group->rungFor(chosen);
    return placement;
}

} // namespace torvel
