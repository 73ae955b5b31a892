#pragma once

#include <optional>
#include <string>

namespace torvel {

enum class PillTone { quiet, needsYou };

// What the closed island's pill shows. No text and an empty text are different displays.
struct PillDisplay {
    std::optional<std::string> text;
    PillTone tone = PillTone::quiet;

    bool operator==(const PillDisplay&) const = default;
};

} // namespace torvel
