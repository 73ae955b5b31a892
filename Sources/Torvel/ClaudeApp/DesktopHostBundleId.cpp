#include "Torvel/ClaudeApp/DesktopHostBundleId.h"

#include <string_view>

namespace torvel {

std::optional<std::string> desktopHostBundleId(const SessionSnapshot& session) {
    if (session.source != "cowork" && session.source != "claudechat") return std::nullopt;
    // A desktop card that names a terminal is treated as a terminal card; an empty id names none.
    if (session.termApp || (session.termBundleId && !session.termBundleId->empty())) return std::nullopt;
    return std::string(claudeDesktopBundleId);
}

} // namespace torvel
