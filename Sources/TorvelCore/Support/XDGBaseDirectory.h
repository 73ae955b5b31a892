#pragma once

#include "TorvelCore/Support/TorvelHome.h"

#include <optional>
#include <string>
#include <string_view>

// Where the desktop keeps each user's configuration and caches. An XDG variable that is absent,
// empty or relative is ignored, as XDG asks, and the folder under the home is taken instead.
namespace torvel::XDGBaseDirectory {

// `${XDG_CONFIG_HOME:-<home>/.config}`.
std::string configHome(const TorvelHome& home, std::optional<std::string_view> xdgConfigHome);
// The same for `TorvelHome::current()` and this process's XDG_CONFIG_HOME.
std::string configHome();

// `${XDG_CACHE_HOME:-<home>/.cache}`.
std::string cacheHome(const TorvelHome& home, std::optional<std::string_view> xdgCacheHome);
// The same for `TorvelHome::current()` and this process's XDG_CACHE_HOME.
std::string cacheHome();

} // namespace torvel::XDGBaseDirectory
