#pragma once

#include <QImage>

#include <cstddef>
#include <optional>
#include <string_view>

// The small agent icon of terminal and group chips, 9.5 points, kept for the run once drawn.
// Main thread only.
namespace torvel::TerminalChipGlyph {

inline constexpr double size = 9.5;

// None for a source without a shipped icon; nothing is kept then, so the next call asks again.
std::optional<QImage> image(std::string_view source);
std::size_t cachedCount();

} // namespace torvel::TerminalChipGlyph
