#pragma once

#include <string>
#include <string_view>

namespace torvel {

// A workspace label as the panel shows it: trimmed of spaces, without one leading "~".
std::string strippedWorkspaceLabel(std::string_view label);

} // namespace torvel
