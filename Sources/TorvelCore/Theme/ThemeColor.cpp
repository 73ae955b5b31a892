/*
 * Works out how light a colour is and how strongly two colours contrast, undoing the channels'
 * gamma before weighing them.
 */
#include "TorvelCore/Theme/ThemeColor.h"

#include <algorithm>
#include <cmath>

namespace torvel {

namespace {

// WCAG 2.0 keeps the threshold 0.03928, not the sRGB standard's 0.04045.
double linearised(double channel) {
    if (channel <= 0.03928) return channel / 12.92;
    return std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double ThemeColor::relativeLuminance() const {
    return 0.2126 * linearised(red) + 0.7152 * linearised(green) + 0.0722 * linearised(blue);
}

double ThemeColor::contrastRatio(const ThemeColor& against) const {
    const double mine = relativeLuminance();
    const double theirs = against.relativeLuminance();
    // White against black gives 1.05 / 0.05 = 21; the added 0.05 also keeps black from dividing by
    // zero.
    return (std::max(mine, theirs) + 0.05) / (std::min(mine, theirs) + 0.05);
}

} // namespace torvel
