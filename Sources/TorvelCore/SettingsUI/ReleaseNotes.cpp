/*
 * Cuts one section out of release notes text. currentSection builds the running build's heading
 * with heading(), passes it to section(), and makes a second lookup with the unreleased heading
 * when the first gives none.
 */
#include "TorvelCore/SettingsUI/ReleaseNotes.h"

#include "TorvelCore/Text/Text.h"

#include <vector>

namespace torvel::ReleaseNotes {

std::optional<std::string> section(std::string_view startingWith, std::string_view in) {
    std::string text(in);
    // With CRLF reduced to LF, the lines split below carry no "\r" left over from a line ending.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
    const std::vector<std::string> lines = Text::split(text, '\n', false);

    std::size_t first = 0;
    while (first < lines.size() && !lines[first].starts_with(startingWith)) ++first;
    if (first == lines.size()) return std::nullopt;
    // A "### " line stays inside the section, because its third character is not the space that
    // "## " requires.
    std::size_t end = first + 1;
    while (end < lines.size() && !lines[end].starts_with("## ")) ++end;

    bool hasBody = false;
    for (std::size_t line = first + 1; line < end; ++line) hasBody = hasBody || !Text::isBlank(lines[line]);
    if (!hasBody) return std::nullopt;
    const std::vector<std::string> kept(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                        lines.begin() + static_cast<std::ptrdiff_t>(end));
    return Text::trimmed(Text::join(kept, "\n"));
}

std::string heading(std::string_view version, std::string_view build) {
    // The closing bracket keeps the prefix match exact: a search for build 1 ends in "-b1]" and so
    // does not match a heading ending in "-b12]".
    return "## [v" + std::string(version) + "-b" + std::string(build) + "]";
}

std::optional<std::string> currentSection(std::string_view in, std::string_view version, std::string_view build) {
    // A heading with only blank lines under it also gives none, so an empty entry for the running
    // build does not hide the unreleased section.
    if (auto running = section(heading(version, build), in)) return running;
    return section(unreleasedHeading, in);
}

} // namespace torvel::ReleaseNotes
