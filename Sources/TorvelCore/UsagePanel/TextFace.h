#pragma once

#include <string>

namespace torvel {

// The face a usage text is drawn in: its size in points, its weight ("light", "medium", "semibold",
// "bold"; anything else is regular) and whether it is set in the monospaced figures.
struct TextFace {
    double size = 10;
    std::string weight = "regular";
    bool monospaced = false;

    bool operator==(const TextFace&) const = default;
};

} // namespace torvel
