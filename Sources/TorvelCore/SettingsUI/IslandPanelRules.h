#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The rules the Island and panel page applies between its sliders and the stored settings.
namespace torvel::IslandPanelRules {

inline constexpr double minWidthScale = 50;
inline constexpr double maxWidthScale = 150;

// A slider position as stored: whole percent, halves away from zero, within 50…150.
std::int64_t widthScaleStored(double slider);
// A delay slider position as stored: tenths of a second, halves away from zero.
double delayStored(double slider);

// What a connector name says about the screen: laptop panels are eDP, LVDS or DSI outputs.
bool isBuiltInConnector(std::string_view connectorName);

// The stored value of a display option: "auto", else "screen_" and the screen's index.
std::string displayChoice(int screenIndex);

} // namespace torvel::IslandPanelRules
