#pragma once

#include "TorvelCore/Support/UUID.h"

#include <QRectF>

#include <functional>
#include <optional>

namespace torvel {

// One view that carries a tooltip, kept for the life of that view.
class PanelTooltipSite {
public:
    // The frame of a native anchor in the panel's coordinates; none once the anchor is gone or has
    // no window.
    using NativeAnchorFrame = std::function<std::optional<QRectF>()>;

    UUID id = UUID::random();
    // The view's last measured frame in the panel's coordinates; zero until measured.
    QRectF anchor;
    // Set where the view anchors its tooltip on a native anchor.
    NativeAnchorFrame nativeAnchorFrame;

    // What a hover hands the centre: the native anchor's frame while it has one, else the measured frame.
    QRectF hoverAnchor() const {
        if (nativeAnchorFrame) {
            if (std::optional<QRectF> frame = nativeAnchorFrame()) return *frame;
        }
        return anchor;
    }
};

} // namespace torvel
