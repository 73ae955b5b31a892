/*
 * Converts slider positions and a screen index to their stored form and recognises built-in
 * screens by connector name, without keeping any state.
 */
#include "TorvelCore/SettingsUI/IslandPanelRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace torvel::IslandPanelRules {

std::int64_t widthScaleStored(double slider) {
    // The bounds are whole numbers, so clamping after rounding still leaves a whole value for the
    // cast: 99.5 becomes 100, and 150.6 becomes 151, then 150.
    return static_cast<std::int64_t>(std::clamp(std::round(slider), minWidthScale, maxWidthScale));
}

double delayStored(double slider) { return std::round(slider * 10) / 10; }

bool isBuiltInConnector(std::string_view connectorName) {
    for (const std::string_view prefix : std::array<std::string_view, 3>{"eDP", "LVDS", "DSI"}) {
        if (connectorName.size() < prefix.size()) continue;
        bool same = true;
        // Only the prefix counts and case is ignored, so "edp-1" matches eDP while "DP-1" matches
        // none of the three.
        for (std::size_t i = 0; i < prefix.size() && same; ++i)
            same = std::toupper(static_cast<unsigned char>(connectorName[i])) == std::toupper(static_cast<unsigned char>(prefix[i]));
        if (same) return true;
    }
    return false;
}

std::string displayChoice(int screenIndex) { return "screen_" + std::to_string(screenIndex); }

} // namespace torvel::IslandPanelRules
