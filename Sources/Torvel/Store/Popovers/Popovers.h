#pragma once

#include "Torvel/Store/Popovers/PanelPopover.h"
#include "Torvel/Store/Popovers/PopoverHolds.h"

#include <set>
#include <string>

namespace torvel {

class PopoversHost;

// The panel's open popovers: they engage their cards and hold the completion card's deadline.
class Popovers {
public:
    explicit Popovers(PopoversHost& host) : host(host) {}

    const std::set<PanelPopover>& panelPopoversOpen() const { return popoverHolds.open(); }
    int panelPopoversOpenCount() const { return static_cast<int>(popoverHolds.open().size()); }
    bool panelPopoverClosedByItsVerb() const { return popoverHolds.closedByItsVerb(); }
    bool panelPopoverClosedByUnmount() const { return popoverHolds.closedByUnmount(); }
    // The cards of open rename and reminder-time popovers.
    std::set<std::string> cardIds() const { return popoverHolds.cardIds(); }
    // What the store's views follow.
    const PopoverHolds& holds() const { return popoverHolds; }

    void panelPopoverDidOpen(const PanelPopover& popover);
    void panelPopoverDidClose(const PanelPopover& popover, bool byItsVerb, bool byUnmount);

private:
    PopoversHost& host;
    PopoverHolds popoverHolds;
};

} // namespace torvel
