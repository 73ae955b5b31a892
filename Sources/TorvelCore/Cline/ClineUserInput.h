#pragma once

#include <string>
#include <string_view>

// Cline's command-line agent keeps what the user typed inside a tag that names the mode it was
// typed in: <user_input mode="act">…</user_input>.
namespace torvel::ClineUserInput {

// The typed text inside the tag, trimmed; any other text as it is.
std::string promptText(std::string_view text);

} // namespace torvel::ClineUserInput
