/*
 * Tests the figure in two steps, its characters first and then the measured width of its text, so
 * a figure such as 1000 is refused without measuring.
 */
#include "TorvelCore/UsagePanel/UsageNumberPlacement.h"

#include <string>

namespace torvel::UsageNumberPlacement {

namespace {

constexpr std::size_t mostCharacters = 3;
constexpr double widestInside = 30;

} // namespace

bool isInside(const UsageWindowDisplay& value, UsageRingPalette palette, const TextMeasurer& measurer) {
    if (!value.shownPercentage) return true;
    if (std::to_string(*value.shownPercentage).size() > mostCharacters) return false;
    return measurer.width(value.percentageText, UsageRingPalettes::numberFace(palette)) <= widestInside;
}

} // namespace torvel::UsageNumberPlacement
