#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace torvel {

// Where the panel's tooltip bubble stands and how it looks. The drawing is the view's.
struct PanelTooltipOverlay {
    static constexpr double fadeDuration = 0.12;
    static constexpr double anchorGap = 6;
    static constexpr double edgeMargin = 6;
    static constexpr double horizontalPadding = 9;
    static constexpr double verticalPadding = 5;
    static constexpr double cornerRadius = 6;
    static constexpr double borderWidth = 1;

    // The bubble's centre in a container with a top-left origin: above the anchor when it fits there
    // with the margin, else below; kept off the bottom margin; inside both side margins when it fits
    // between them, else centred across.
    static QPointF bubbleCenter(const QRectF& anchor, const QSizeF& bubble, const QSizeF& container);

    // Invisible until the bubble has been measured once, so its first frame never flashes misplaced.
    static double bubbleOpacity(const QSizeF& measured) {
        return measured.width() == 0 && measured.height() == 0 ? 0 : 1;
    }
};

} // namespace torvel
