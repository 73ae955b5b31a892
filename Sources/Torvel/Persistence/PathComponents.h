#pragma once

#include <string>
#include <string_view>

namespace torvel {

// The name of Claude Code's projects folder for a working folder: space, "/" and every scalar
// from U+0080 up become "-". The name is always a safe path component: "." and ".." (only a
// relative folder gives them) become dashes too.
std::string claudeProjectDirEncoded(std::string_view path);

// A name from a payload (a session id, a folder name) may go into a local path only when it is
// not empty, holds no "/" and no NUL, and is not "." or "..".
bool isSafePathComponent(std::string_view name);

} // namespace torvel
