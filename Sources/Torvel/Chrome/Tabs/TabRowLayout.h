#pragma once

#include "Torvel/Chrome/Tabs/TabRung.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace torvel {

// The tab row: the group of tabs centred where there is room, the archived door always 12 pt before the
// trailing edge. Pure arithmetic over the measured sizes of the two subviews.
struct TabRowLayout {
    // The tab group as measured at each rung. Offered a width, it shows the first rung whose width
    // fits, else the tight one.
    struct Group {
        QSizeF comfortable;
        QSizeF tight;

        TabRung rungFor(std::optional<double> offeredWidth) const;
        // The size it answers; without an offered width, its comfortable (ideal) size.
        QSizeF sizeFor(std::optional<double> offeredWidth) const;

        bool operator==(const Group&) const = default;
    };

    struct Placement {
        std::optional<QRectF> group;
        // The rung the group shows at its placed width.
        std::optional<TabRung> groupRung;
        std::optional<QRectF> door;

        bool operator==(const Placement&) const = default;
    };

    static constexpr double edgeInset = 12;
    static constexpr double doorGap = 8;

    // A given finite width or height is taken as it is; otherwise the group's width plus room for
    // the door on both sides, and the taller subview's height.
    static QSizeF sizeThatFits(std::optional<double> proposedWidth, std::optional<double> proposedHeight,
                               const std::optional<Group>& group, const std::optional<QSizeF>& door);

    // The group falls back to its narrower width when the row cannot keep the door's room on both
    // sides of the comfortable group, and never starts closer than 12 pt to the leading edge. When
    // even that does not fit, the group runs on under the door: nothing is clipped here.
    static Placement place(const QRectF& bounds, const std::optional<Group>& group, const std::optional<QSizeF>& door);
};

} // namespace torvel
