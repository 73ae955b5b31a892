#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace torvel {

// How the island's height is chosen: the notch, the menu bar, or a height of the user's own.
enum class NotchHeightMode { matchNotch, matchMenuBar, custom };

namespace NotchHeightModes {

inline constexpr std::array<NotchHeightMode, 3> allCases{NotchHeightMode::matchNotch, NotchHeightMode::matchMenuBar,
                                                         NotchHeightMode::custom};

constexpr std::string_view rawValue(NotchHeightMode mode) {
    switch (mode) {
    case NotchHeightMode::matchNotch: return "matchNotch";
    case NotchHeightMode::matchMenuBar: return "matchMenuBar";
    case NotchHeightMode::custom: return "custom";
    }
    return "matchNotch";
}

constexpr std::optional<NotchHeightMode> fromRaw(std::string_view raw) {
    for (NotchHeightMode mode : allCases) {
        if (rawValue(mode) == raw) return mode;
    }
    return std::nullopt;
}

} // namespace NotchHeightModes

} // namespace torvel
