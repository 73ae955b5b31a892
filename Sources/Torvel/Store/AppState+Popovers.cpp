/*
 * Records the popovers the views report as opened or closed and passes on the resulting change in
 * engaged cards. Both handlers must take the engaged set before touching `popoverHolds`, since
 * `engagementChanged` is given the earlier set. The overloads taking strings decode the report and
 * forward it.
 */
#include "Torvel/Store/AppState.h"

namespace torvel {

// The views' reports, in `PanelPopover::fromViews` terms; a report it cannot read is dropped.
void AppState::panelPopoverDidOpen(const PanelPopover& popover) {
    ObservationBatch batch(*this);
    const std::set<std::string> engagedBefore = engagedCardIds();
    popoverHolds.didOpen(popover);
    engagementChanged(engagedBefore);
}

// A close may come for a popover never reported open.
void AppState::panelPopoverDidClose(const PanelPopover& popover, bool byItsVerb, bool byUnmount) {
    ObservationBatch batch(*this);
    const std::set<std::string> engagedBefore = engagedCardIds();
    popoverHolds.didClose(popover, byItsVerb, byUnmount);
    // The completion deadline is released only when the last popover closes: with two open, the
    // first close changes nothing here. A completion card still on screen then moves on at once.
    if (popoverHolds.open().empty() && completions.deadlineHeldByPopover()) {
        completions.setDeadlineHeldByPopover(false);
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
