#pragma once

#include "TorvelCore/Shadows/AlphaMask.h"

namespace torvel {

// How the shadow of an opaque rounded rectangle is blurred once and drawn at any size: along an
// axis on which the rectangle is long enough to have a straight stretch beyond the blur's reach,
// the picture blurs the shortest such rectangle and its one middle pixel is stretched; along a
// shorter axis it blurs the rectangle as it is and is drawn at its own size. So a shadow whose
// size animates is never blurred again, and shadows of one corner and blur share one picture.
// In pixels of the picture.
struct ShadowNinePatch {
    struct Axis {
        // The rounded rectangle's extent in the picture, and the picture's: the reach on both sides.
        double sourceExtent = 0;
        int imageExtent = 0;
        // Whether the picture's middle pixel stretches; when not, it is drawn at its own extent.
        bool stretches = false;
        // Pixels at the start and at the end drawn as they are.
        int startMargin = 0;
        int endMargin = 0;

        // The extent the picture is drawn over for a rectangle `extent` long.
        double drawnExtent(double extent, int reach) const;

        bool operator==(const Axis&) const = default;
    };

    Axis across;
    Axis down;
    // The corner, held at half the shorter side.
    double cornerRadius = 0;
    int reach = 0;

    // For a rectangle `width` × `height` with `cornerRadius`, and a blur reaching `reach` pixels.
    static ShadowNinePatch plan(double width, double height, double cornerRadius, int reach);

    // The rectangle the picture blurs; its blur (reaching `reach`) is the picture.
    AlphaMask source() const;

    bool operator==(const ShadowNinePatch&) const = default;
};

} // namespace torvel
