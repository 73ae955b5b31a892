#pragma once

#include <string>
#include <string_view>

// Writes the visibility census beside the saved sessions. Every failure is silent: the previous
// file stays whole and the save before it is not affected.
namespace torvel::VisibilityCensusWriter {

inline constexpr std::string_view fileName = "visibility.json";

// Owner-only (0600): the census names folders and sessions.
void write(std::string_view census, const std::string& directory);

} // namespace torvel::VisibilityCensusWriter
