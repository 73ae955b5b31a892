#pragma once

#include <QImage>

#include <optional>
#include <string>
#include <string_view>

// Agent icons by source identifier (compared exactly, case included): the app's own drawing of the
// agent where one ships, else a monogram tile. Main thread only; results are kept for the run.
namespace torvel::SourceIcons {

// The drawing's base name in "cli-icons" for a source; `dark` picks the dark artwork where a
// source has one per appearance.
std::optional<std::string> iconFile(std::string_view source, bool dark = true);
bool hasShippedCLIIcon(std::string_view source);

// The tile's letter: the first character after any leading and trailing dots, upper-cased.
std::string monogramLetter(std::string_view source);
// The tile's hue, 0 to 1, folded over the Unicode scalars of the whole identifier.
double monogramHue(std::string_view source);

// "source_<integer part of the size>"; sizes that are not finite or beyond 64 bits are clamped first.
std::string cacheKey(std::string_view source, double size);

// The icon at `size` points, drawn at `scale` pixels per point; the same image for every size
// with one integer part.
QImage cliIcon(std::string_view source, double size, double scale = 2);
// The square brand tile of the Claude desktop sources ("claudechat", "cowork") that the settings
// window shows: the drawing's glyph in white on the brand colour. Any other source, or one whose
// drawing cannot be read, gets its `cliIcon`.
QImage settingsSourceTile(std::string_view source, double size, double scale = 2);
// The resource address of a source's drawing, for views that load it themselves; empty without one.
std::string iconResource(std::string_view source, bool dark = true);

} // namespace torvel::SourceIcons
