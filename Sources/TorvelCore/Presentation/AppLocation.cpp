/*
 * Searches the path for the marker first; an empty test function counts as a volume that is not
 * read-only.
 */
#include "TorvelCore/Presentation/AppLocation.h"

namespace torvel::AppLocation {

bool needsMoveNote(const std::string& bundlePath, const std::function<bool(const std::string&)>& volumeIsReadOnly) {
    if (bundlePath.find(translocationMarker) != std::string::npos) return true;
    return volumeIsReadOnly && volumeIsReadOnly(bundlePath);
}

} // namespace torvel::AppLocation
