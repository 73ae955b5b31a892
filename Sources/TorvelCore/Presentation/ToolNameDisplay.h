#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Tool names shortened for the closed island, counted in user-perceived characters.
namespace torvel::ToolNameDisplay {

// The trimmed name when it fits `maxCharacters`; otherwise its head, "..." and a tail that keeps
// the last "__" part of a namespaced tool name where it can.
std::string compact(std::string_view name, std::size_t maxCharacters);

// A call's description for the tool row: trimmed, and only the last path component of a path.
std::string shortDescription(std::string_view description);

} // namespace torvel::ToolNameDisplay
