#pragma once

#include "TorvelCore/Theme/ThemeColor.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <optional>

namespace torvel {

// The flat background of an unselected tab (and of the archived door): faint under the pointer,
// stronger while pressed, nothing at rest.
struct TabWash {
    static constexpr double cornerRadius = 7;

    static std::optional<ThemeColor> fill(bool hovered, bool pressed) {
        if (pressed) return TorvelTheme::surfaceHover;
        if (hovered) return TorvelTheme::surface;
        return std::nullopt;
    }
};

} // namespace torvel
