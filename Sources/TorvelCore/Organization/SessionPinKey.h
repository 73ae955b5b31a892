#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// The key that pins a session: its pane name trimmed of spaces and tabs, else the source, "|"
// and the folder.
std::string sessionPinKey(std::optional<std::string_view> paneName, std::optional<std::string_view> cwd,
                          std::string_view source);

} // namespace torvel
