#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvel::ReleaseNotes {

// The section of the release notes under the first line that begins with `heading`, heading line
// included, up to the next "## " line; none when there is no such line or nothing but blank lines
// follows it.
std::optional<std::string> section(std::string_view startingWith, std::string_view in);

// The heading of one build's section: "## [v<version>-b<build>]".
std::string heading(std::string_view version, std::string_view build);

inline constexpr std::string_view unreleasedHeading = "## [Unreleased]";

// The running build's section, else the "## [Unreleased]" one; none when neither has content.
std::optional<std::string> currentSection(std::string_view in, std::string_view version, std::string_view build);

} // namespace torvel::ReleaseNotes
