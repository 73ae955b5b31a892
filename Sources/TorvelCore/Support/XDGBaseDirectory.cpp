/*
 * Resolves the configuration and cache folders. The overloads with arguments depend only on what
 * they are given; those without pass in the current home and the environment.
 */
#include "TorvelCore/Support/XDGBaseDirectory.h"

#include "TorvelCore/Support/PathString.h"

#include <cstdlib>

namespace torvel::XDGBaseDirectory {

namespace {

std::string folder(const TorvelHome& home, std::optional<std::string_view> variable, std::string_view fallback) {
    // An empty value fails this test just as a relative one does.
    if (variable && variable->starts_with('/')) return std::string(*variable);
    return PathString::appendingPathComponent(home.path, fallback);
}

std::optional<std::string_view> environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    // The view points into the environment's own storage, so it's meant for immediate use, before
    // the variable can change.
    return std::string_view(value);
}

} // namespace

std::string configHome(const TorvelHome& home, std::optional<std::string_view> xdgConfigHome) {
    return folder(home, xdgConfigHome, ".config");
}

std::string configHome() { return configHome(TorvelHome::current(), environment("XDG_CONFIG_HOME")); }

std::string cacheHome(const TorvelHome& home, std::optional<std::string_view> xdgCacheHome) {
    return folder(home, xdgCacheHome, ".cache");
}

std::string cacheHome() { return cacheHome(TorvelHome::current(), environment("XDG_CACHE_HOME")); }

} // namespace torvel::XDGBaseDirectory
