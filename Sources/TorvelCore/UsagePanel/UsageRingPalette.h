#pragma once

namespace torvel {

// The colour set a usage reading is drawn in: the island's, or the settings window's in its dark or
// light appearance.
enum class UsageRingPalette { panel, settingsDark, settingsLight };

} // namespace torvel
