#pragma once

#include <optional>
#include <string>

namespace torvel {

namespace CodexLinkResolution {

// The path with the symbolic links of its longest existing prefix resolved and the rest appended;
// nothing for a path with "." or "..", a dangling link on the way, or an unreadable prefix.
std::optional<std::string> resolvingCodexLinks(const std::string& path);

} // namespace CodexLinkResolution

} // namespace torvel
