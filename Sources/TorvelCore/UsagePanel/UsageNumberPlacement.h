#pragma once

#include "TorvelCore/AccountUsage/Display/UsageWindowDisplay.h"
#include "TorvelCore/UsagePanel/TextMeasurer.h"
#include "TorvelCore/UsagePanel/UsageRingPalette.h"

namespace torvel::UsageNumberPlacement {

// Whether the window's percentage fits inside its ring: at most three characters of figure and at
// most 30 points wide in the palette's number face. A window without a figure keeps its wording
// inside.
bool isInside(const UsageWindowDisplay& value, UsageRingPalette palette, const TextMeasurer& measurer);

} // namespace torvel::UsageNumberPlacement
