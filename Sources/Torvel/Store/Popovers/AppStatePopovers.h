/*
 * Answers the store's questions about open popovers from one `PopoverHolds`, so the set, its count
 * and the close flags cannot disagree. The flags tell of the close that emptied the set: after an
 * open both read false until the last popover closes.
 */
#pragma once

#include "Torvel/Store/Popovers/PanelPopover.h"
#include "Torvel/Store/Popovers/PopoverHolds.h"
#include "Torvel/Store/StoreTopic.h"

#include <set>

namespace torvel {

// The store's open popovers (Store/Popovers/AppState+Popovers.cpp): they engage their cards and
// hold the completion card's deadline.
class AppStatePopovers : public StoreTopic<AppStatePopovers> {
public:
    using PanelPopover = torvel::PanelPopover;

    const std::set<PanelPopover>& panelPopoversOpen() const { return popoverHolds.open(); }
    int panelPopoversOpenCount() const { return static_cast<int>(popoverHolds.open().size()); }
    bool panelPopoverClosedByItsVerb() const { return popoverHolds.closedByItsVerb(); }
    bool panelPopoverClosedByUnmount() const { return popoverHolds.closedByUnmount(); }

    void panelPopoverDidOpen(const PanelPopover& popover);
    void panelPopoverDidClose(const PanelPopover& popover, bool byItsVerb, bool byUnmount);

    // A QObject, so this class can be neither copied nor moved.
    PopoverHolds popoverHolds;
};

} // namespace torvel
