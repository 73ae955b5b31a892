#pragma once

#include <string_view>
#include <vector>

namespace torvel::HookId {

inline constexpr std::string_view installDirectorySegment = "/.torvel/";
inline constexpr std::string_view opencodePluginPathSegment = "/.config/opencode/plugins/torvel.js";

// Segments of retired install folders that still count as the app's; none yet.
const std::vector<std::string_view>& legacyInstallDirectorySegments();

// The command mentions the app's folder, in any letter case, tilde or absolute form.
bool isOurs(std::string_view command);

} // namespace torvel::HookId
