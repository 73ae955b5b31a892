#pragma once

#include <string_view>

namespace torvel {

// A name from outside (a session id, a folder name from a payload or another program's file) may
// go into a local path only when it is not empty, holds no "/" and no NUL, and is not "." or "..":
// otherwise it could climb out of the folder it is joined to.
bool isSafePathComponent(std::string_view name);

} // namespace torvel
