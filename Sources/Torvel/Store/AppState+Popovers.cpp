#include "Torvel/Store/AppState.h"

namespace torvel {

std::optional<AppState::PanelPopover> AppState::PanelPopover::fromViews(std::string_view kind,
                                                                       std::string_view payload) {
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

std::optional<std::string> AppState::PanelPopover::sessionId() const {
    if (caseKind != Kind::rename && caseKind != Kind::reminderTime) return std::nullopt;
    return cardSessionId;
}

std::optional<UUID> AppState::PanelPopover::owner() const {
    if (caseKind != Kind::usage) return std::nullopt;
    return ownerId;
}

std::set<std::string> AppState::engagedCardIds() const {
    std::set<std::string> engaged = cardEngagement.openCardMenuIds();
    for (const PanelPopover& popover : panelPopoversOpenValue) {
        if (std::optional<std::string> sessionId = popover.sessionId()) engaged.insert(std::move(*sessionId));
    }
    return engaged;
}

void AppState::engagementChanged(const std::set<std::string>& from) {
    cardEngagement.engagementChanged(from, engagedCardIds());
}

void AppState::panelPopoverDidOpen(const PanelPopover& popover) {
    ObservationBatch batch(*this);
    const std::set<std::string> engagedBefore = engagedCardIds();
    assignObserved(panelPopoverClosedByItsVerbValue, false, &AppState::panelPopoverClosedByItsVerbChanged);
    assignObserved(panelPopoverClosedByUnmountValue, false, &AppState::panelPopoverClosedByUnmountChanged);
    std::set<PanelPopover> open = panelPopoversOpenValue;
    open.insert(popover);
    assignObserved(panelPopoversOpenValue, std::move(open), &AppState::panelPopoversOpenChanged);
    engagementChanged(engagedBefore);
}

void AppState::panelPopoverDidClose(const PanelPopover& popover, bool byItsVerb, bool byUnmount) {
    ObservationBatch batch(*this);
    const std::set<std::string> engagedBefore = engagedCardIds();
    std::set<PanelPopover> open = panelPopoversOpenValue;
    const bool wasOpen = open.erase(popover) > 0;
    // The flags are set before the set announces its emptying, so the panel reads them fresh.
    if (wasOpen && open.empty()) {
        assignObserved(panelPopoverClosedByItsVerbValue, byItsVerb, &AppState::panelPopoverClosedByItsVerbChanged);
        assignObserved(panelPopoverClosedByUnmountValue, byUnmount, &AppState::panelPopoverClosedByUnmountChanged);
    }
    assignObserved(panelPopoversOpenValue, std::move(open), &AppState::panelPopoversOpenChanged);
    if (panelPopoversOpenValue.empty() && completionDeadlineHeldByPopoverValue) {
        setCompletionDeadlineHeldByPopover(false);
        if (surfaceValue.kind() == IslandSurface::Kind::completionCard) showNextCompletionOrCollapse();
    }
    engagementChanged(engagedBefore);
}

void AppState::panelPopoverDidOpen(const QString& kind, const QString& payload) {
    if (const std::optional<PanelPopover> popover = PanelPopover::fromViews(kind.toStdString(), payload.toStdString())) {
        panelPopoverDidOpen(*popover);
    }
}

void AppState::panelPopoverDidClose(const QString& kind, const QString& payload, bool byItsVerb, bool byUnmount) {
    if (const std::optional<PanelPopover> popover = PanelPopover::fromViews(kind.toStdString(), payload.toStdString())) {
        panelPopoverDidClose(*popover, byItsVerb, byUnmount);
    }
}

} // namespace torvel
