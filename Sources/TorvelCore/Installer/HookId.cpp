/*
 * Decides whether a command is the app's by searching its lowercased text for the current folder
 * segment, then for retired ones.
 */
#include "TorvelCore/Installer/HookId.h"

#include "TorvelCore/Text/Text.h"

namespace torvel::HookId {

const std::vector<std::string_view>& legacyInstallDirectorySegments() {
    static const auto* segments = new std::vector<std::string_view>;
    return *segments;
}

bool isOurs(std::string_view command) {
    // Only the command is lowercased, so a segment must itself be written in lower case to match.
    const std::string lowered = Text::lowercased(command);
    if (Text::contains(lowered, installDirectorySegment)) return true;
    for (const std::string_view segment : legacyInstallDirectorySegments()) {
        if (Text::contains(lowered, segment)) return true;
    }
    return false;
}

} // namespace torvel::HookId
