#pragma once

#include "TorvelCore/Support/SafePathComponent.h"

#include <string>
#include <string_view>

namespace torvel {

// The name of Claude Code's projects folder for a working folder: space, "/" and every scalar
// from U+0080 up become "-". The name is always a safe path component: "." and ".." (only a
// relative folder gives them) become dashes too.
std::string claudeProjectDirEncoded(std::string_view path);

} // namespace torvel
