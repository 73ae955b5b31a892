#pragma once

#include "TorvelCore/AccountUsage/Display/UsageWindowDisplay.h"
#include "TorvelCore/Theme/ThemeColor.h"
#include "TorvelCore/UsagePanel/TextFace.h"

namespace torvel {

// The colour setting a usage meter is drawn in: the island, or the settings window in dark or
// light appearance.
enum class UsageRingPalette { panel, settingsDark, settingsLight };

namespace UsageRingPalettes {

// The clear colour: what a window without a hue paints its arc, glow and glowing track with.
inline constexpr ThemeColor clear{0, 0, 0, 0};

// The window's hue; in light appearance the darker variant of red, amber or calm.
ThemeColor arc(UsageRingPalette palette, const UsageWindowDisplay& value);
// A glowing track is the tint, faint behind a fill and strong where nothing is left; any other
// track is the palette's own.
ThemeColor track(UsageRingPalette palette, const UsageWindowDisplay& value);
ThemeColor number(UsageRingPalette palette);
// The island dims a stale reading; the settings window draws at full strength. This build has no
// increased-contrast setting, so the island's dimming always applies.
double arcOpacity(UsageRingPalette palette, bool stale);
// A hot figure keeps its strength even when stale.
double numberOpacity(UsageRingPalette palette, const UsageWindowDisplay& value, bool stale);
// The arc's glow: only a hot window with some fill casts one.
ThemeColor glow(UsageRingPalette palette, const UsageWindowDisplay& value, bool stale);
// Every palette sets its figure in the monospaced face, so the fit test measures with it.
TextFace numberFace(UsageRingPalette palette);

} // namespace UsageRingPalettes

} // namespace torvel
