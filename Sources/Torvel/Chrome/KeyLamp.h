#pragma once

#include "TorvelCore/Theme/ThemeColor.h"

#include <optional>

namespace torvel {

// The indicator lamp to the left of a key's caption: lit with a glow, an unlit ring, or none at all.
class KeyLamp {
public:
    enum class Kind { lit, ring, none };

    static constexpr double size = 6;
    static constexpr double ringLineWidth = 1.5;
    static constexpr double glowRadius = 3;

    static KeyLamp lit(const ThemeColor& color) { return KeyLamp(Kind::lit, color); }
    static KeyLamp ring(const ThemeColor& color) { return KeyLamp(Kind::ring, color); }
    static KeyLamp none() { return KeyLamp(Kind::none, {}); }

    Kind kind() const { return caseKind; }
    // The lamp's colour, with its own alpha; none for no lamp.
    std::optional<ThemeColor> color() const;
    // Only a lit lamp glows, in its colour at a fixed strength whatever the lamp's own alpha.
    std::optional<ThemeColor> glow() const;
    // No lamp leaves no gap before the caption.
    bool takesRoom() const { return caseKind != Kind::none; }

    bool operator==(const KeyLamp&) const = default;

private:
    KeyLamp(Kind kind, ThemeColor color) : caseKind(kind), lampColor(color) {}

    Kind caseKind;
    ThemeColor lampColor;
};

} // namespace torvel
