/*
 * Turns the views' text reports of an opened or closed popover into `PanelPopover` values for the
 * popovers topic, and passes its count and close flags back. Open and close are parsed alike, so a
 * close with the same strings names the value its open put in the set.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Store/Popovers/Popovers.h"

namespace torvel {

void AppState::panelPopoverDidOpen(const QString& kind, const QString& payload) {
    if (const std::optional<PanelPopover> popover = PanelPopover::fromViews(kind.toStdString(), payload.toStdString())) {
        popovers().panelPopoverDidOpen(*popover);
    }
}

void AppState::panelPopoverDidClose(const QString& kind, const QString& payload, bool byItsVerb, bool byUnmount) {
    if (const std::optional<PanelPopover> popover = PanelPopover::fromViews(kind.toStdString(), payload.toStdString())) {
        popovers().panelPopoverDidClose(*popover, byItsVerb, byUnmount);
    }
}

int AppState::panelPopoversOpenCountForViews() const { return popovers().panelPopoversOpenCount(); }
bool AppState::panelPopoverClosedByItsVerbForViews() const { return popovers().panelPopoverClosedByItsVerb(); }
bool AppState::panelPopoverClosedByUnmountForViews() const { return popovers().panelPopoverClosedByUnmount(); }

} // namespace torvel
