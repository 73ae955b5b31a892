#pragma once

#include "TorvelCore/Warp/WarpPaneMatch.h"

#include <array>
#include <cstdint>
#include <optional>

// Warp's tabs are reached by Control and a digit (the ninth digit is the last tab). Here Warp's
// window is raised and no keys are sent: posting key events to one program needs a grant this
// desktop does not give, so the position rule is all that is shared.
namespace torvel::WarpKeys {

// The key codes of the digits 1 to 9 on the US layout, in order.
inline constexpr std::array<std::uint16_t, 9> warpDigitKeyCodes{0x12, 0x13, 0x14, 0x15, 0x17, 0x16, 0x1A, 0x1C, 0x19};

// The digit that selects the pane's tab: none when it already is the active tab, or when it is
// beyond the eighth and not the last.
std::optional<int> goToTabPosition(const WarpPaneMatch& match);

} // namespace torvel::WarpKeys
