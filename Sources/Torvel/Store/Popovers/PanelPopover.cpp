/*
 * Builds a popover from a view's two strings and gives a payload back only for the kinds that
 * carry one.
 */
#include "Torvel/Store/Popovers/PanelPopover.h"

namespace torvel {

std::optional<PanelPopover> PanelPopover::fromViews(std::string_view kind, std::string_view payload) {
    // The payload is ignored here, so "tips" with stray text still equals plain "tips".
    if (kind == "archivedList") return archivedList();
    if (kind == "tips") return tips();
    if (kind == "rename" || kind == "reminderTime") {
        if (payload.empty()) return std::nullopt;
        std::string sessionId(payload);
        return kind == "rename" ? rename(std::move(sessionId)) : reminderTime(std::move(sessionId));
    }
    if (kind == "usage") {
        const std::optional<UUID> owner = UUID::fromString(payload);
        if (!owner) return std::nullopt;
        return usage(*owner);
    }
    return std::nullopt;
}

std::optional<std::string> PanelPopover::sessionId() const {
    // Other kinds store an empty id, which must not pass for a card.
    if (caseKind != Kind::rename && caseKind != Kind::reminderTime) return std::nullopt;
    return cardSessionId;
}

std::optional<UUID> PanelPopover::owner() const {
    if (caseKind != Kind::usage) return std::nullopt;
    return ownerId;
}

} // namespace torvel
