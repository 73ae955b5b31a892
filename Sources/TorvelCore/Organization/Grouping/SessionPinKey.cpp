/*
 * Picks the text a card is pinned under. cardPinKey returns a "claudechat" or "cowork" card's own
 * id at once and sends other cards to sessionPinKey, where a pane name that is not blank wins over
 * source and folder.
 */
#include "TorvelCore/Organization/Grouping/SessionPinKey.h"

#include "TorvelCore/Text/Text.h"

namespace torvel {

std::string sessionPinKey(std::optional<std::string_view> paneName, std::optional<std::string_view> cwd,
                          std::string_view source) {
    if (paneName) {
        std::string trimmed = Text::trimmedSpacesAndTabs(*paneName);
        if (!trimmed.empty()) return trimmed;
    }
    // Without a folder the key ends at the bar, as in "codex|", so unnamed cards of one source
    // with no folder share it.
    return std::string(source) + "|" + std::string(cwd.value_or(""));
}

std::string cardPinKey(const std::string& sessionId, const SessionSnapshot& session,
                       std::optional<std::string_view> paneName) {
    if (session.source == "claudechat" || session.source == "cowork") return sessionId;
    return sessionPinKey(paneName, session.cwd, session.source);
}

} // namespace torvel
