#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace torvel::AppLocation {

// The path component under which a quarantined app is run from a randomised read-only copy.
inline constexpr std::string_view translocationMarker = "/AppTranslocation/";

// Whether the app should ask to be moved to a writable place: it runs from a translocated copy
// (the read-only test is then not asked) or the test says its volume is read-only.
bool needsMoveNote(const std::string& bundlePath,
                   const std::function<bool(const std::string&)>& volumeIsReadOnly);

} // namespace torvel::AppLocation
