#pragma once

#include "TorvelCore/Theme/ThemeColor.h"

#include <optional>

namespace torvel {

// The closed picker's keycap: a dial and a down chevron, lit on hover and on press.
namespace UsagePickerFace {

struct Metrics {
    double dialSide = 14;
    double height = 22;
    double cornerRadius = 6;
    // The dial's stroke keeps the design's 1.35 of 20 at every side.
    double dialLineWidth = 0.945;

    bool operator==(const Metrics&) const = default;
};

Metrics metrics(bool compact);

// The face's overlay: the press wins over the hover; none while neither.
std::optional<ThemeColor> fill(bool pressed, bool hovered);

} // namespace UsagePickerFace

} // namespace torvel
