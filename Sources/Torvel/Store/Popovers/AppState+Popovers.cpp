#include "Torvel/Store/AppState.h"

namespace torvel {

// The views' reports, in `PanelPopover::fromViews` terms; a report it cannot read is dropped.
void AppStatePopovers::panelPopoverDidOpen(const PanelPopover& popover) {
    AppState::ObservationBatch batch(store());
    const std::set<std::string> engagedBefore = store().engagedCardIds();
    popoverHolds.didOpen(popover);
    store().engagementChanged(engagedBefore);
}

// A close may come for a popover never reported open.
void AppStatePopovers::panelPopoverDidClose(const PanelPopover& popover, bool byItsVerb, bool byUnmount) {
    AppState::ObservationBatch batch(store());
    const std::set<std::string> engagedBefore = store().engagedCardIds();
    popoverHolds.didClose(popover, byItsVerb, byUnmount);
    if (popoverHolds.open().empty() && store().completions.deadlineHeldByPopover()) {
        store().completions.setDeadlineHeldByPopover(false);
        if (store().surfaceValue.kind() == IslandSurface::Kind::completionCard) store().showNextCompletionOrCollapse();
    }
    store().engagementChanged(engagedBefore);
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
