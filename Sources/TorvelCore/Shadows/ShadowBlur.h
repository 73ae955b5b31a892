#pragma once

#include "TorvelCore/Shadows/AlphaMask.h"

#include <vector>

namespace torvel {

// The blur of a drop shadow or glow as the shader effects draw it, done on the CPU for a renderer
// that runs no shader: the source's coverage is blurred by a Gaussian across, then down, each pass
// scaled up by the spread's gain and held at 1, and the shadow spills `reach()` pixels past the
// source on every side. In pixels of the picture it is drawn into.
struct ShadowBlur {
    // How far the blur reaches.
    double radius = 4;
    // How many taps sample the Gaussian: the centre and samples / 2 on each side of it.
    int samples = 9;
    // From 0 (soft) to 1 (nearly a hard edge): how strongly the blurred coverage is pushed to full.
    double spread = 0;

    // The Gaussian's standard deviation, which grows with the radius.
    double deviation() const;
    int tapsEachSide() const;
    // The taps' weights from the farthest left to the farthest right; they sum to 1.
    std::vector<double> weights() const;
    // What each pass multiplies the blurred coverage by before holding it at 1.
    double gain() const;
    // Pixels the shadow reaches past the source on each side.
    int reach() const;

    // The shadow's coverage of `source`: `reach()` pixels larger on every side, the source's pixel
    // (x, y) at (x + reach(), y + reach()).
    AlphaMask cast(const AlphaMask& source) const;

    bool operator==(const ShadowBlur&) const = default;
};

} // namespace torvel
