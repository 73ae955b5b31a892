#pragma once

#include "TorvelCore/Theme/ThemeColor.h"

#include <string>

namespace torvel {

// One entry of the theme's catalogue: a token under its own name, and whether it colours text.
struct ThemeRole {
    std::string name;
    ThemeColor color;
    bool isTextual = false;

    bool operator==(const ThemeRole&) const = default;
};

} // namespace torvel
