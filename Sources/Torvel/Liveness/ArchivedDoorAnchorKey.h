#pragma once

#include <QRectF>

#include <string_view>

namespace torvel {

// The archived door's frame in the "archived-door" space, which anchors the archived-sessions popover.
// An empty frame (the door not drawn yet, or gone) never replaces a real one, so the popover stays on
// the last place the door was seen.
struct ArchivedDoorAnchorKey {
    static constexpr std::string_view coordinateSpace = "archived-door";

    static QRectF defaultValue() { return QRectF(); }
    static void reduce(QRectF& value, const QRectF& next) {
        if (!next.isEmpty()) value = next;
    }
};

} // namespace torvel
