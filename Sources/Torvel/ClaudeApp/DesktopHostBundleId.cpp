#include "Torvel/ClaudeApp/DesktopHostBundleId.h"

#include <string_view>

namespace torvel {

std::optional<std::string> desktopHostBundleId(const SessionSnapshot& session) {
    if (session.source != "cowork" && session.source != "claudechat") return std::nullopt;
    if (session.termApp || session.termBundleId) return std::nullopt;
    return std::string(claudeDesktopBundleId);
}

} // namespace torvel
