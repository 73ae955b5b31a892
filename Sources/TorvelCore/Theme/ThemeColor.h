#pragma once

#include <cstdint>

namespace torvel {

// A colour of the app's palette: gamma-encoded sRGB channels and a straight (not premultiplied)
// alpha. Nothing clamps the fields.
struct ThemeColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    constexpr ThemeColor() = default;
    constexpr ThemeColor(double red, double green, double blue, double alpha)
        : red(red), green(green), blue(blue), alpha(alpha) {}

    // From a 24-bit #RRGGBB value; the top byte is ignored.
    static constexpr ThemeColor fromHex(std::uint32_t hex, double alpha = 1) {
        return ThemeColor(static_cast<double>((hex >> 16) & 0xFF) / 255.0,
                          static_cast<double>((hex >> 8) & 0xFF) / 255.0,
                          static_cast<double>(hex & 0xFF) / 255.0, alpha);
    }

    constexpr ThemeColor withAlpha(double newAlpha) const { return ThemeColor(red, green, blue, newAlpha); }

    // This colour laid over the given base with the source-over rule; the result is opaque and the base's
    // own alpha plays no part.
    constexpr ThemeColor composited(const ThemeColor& over) const {
        const double keep = 1 - alpha;
        return ThemeColor(red * alpha + over.red * keep, green * alpha + over.green * keep,
                          blue * alpha + over.blue * keep, 1);
    }

    // WCAG 2.0 relative luminance of the three channels; alpha is ignored.
    double relativeLuminance() const;

    // (lighter + 0.05) / (darker + 0.05): symmetric and never below 1.
    double contrastRatio(const ThemeColor& against) const;

    bool operator==(const ThemeColor&) const = default;
};

} // namespace torvel
