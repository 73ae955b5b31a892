/*
 * Takes the version and build strings from build-time macros and swaps an empty one for a fixed
 * text.
 */
#include "Torvel/Shell/AppVersion.h"

#include <string_view>

#ifndef TORVEL_VERSION
// Lets the code compile when the build does not define the macro.
#define TORVEL_VERSION ""
#endif
#ifndef TORVEL_BUILD_NUMBER
#define TORVEL_BUILD_NUMBER ""
#endif

namespace torvel::AppVersion {

namespace {

std::string orFallback(std::string_view value, std::string_view fallback) {
    return std::string(value.empty() ? fallback : value);
}

} // namespace

std::string current() { return orFallback(TORVEL_VERSION, "1.0"); }

std::string build() { return orFallback(TORVEL_BUILD_NUMBER, "0"); }

} // namespace torvel::AppVersion
