#pragma once

#include <string>
#include <string_view>

namespace torvel {

// A message tidied for a compact view: each line trimmed of white space, leading empty lines
// dropped, every run of empty lines shrunk to one, and the whole trimmed. Only line feeds split lines.
std::string compactMessageText(std::string_view text);

} // namespace torvel
