#include "Torvel/Store/Popovers/Popovers.h"

#include "Torvel/Done/CardEngagement.h"
#include "Torvel/Store/Popovers/PopoversHost.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"

namespace torvel {

// The views' reports, in `PanelPopover::fromViews` terms; a report it cannot read is dropped.
void Popovers::panelPopoverDidOpen(const PanelPopover& popover) {
    StoreOperation operation(host.cards());
    CardEngagement& engagement = host.cardEngagement();
    const std::set<std::string> engagedBefore = engagement.engagedCardIds();
    popoverHolds.didOpen(popover);
    engagement.engagementChanged(engagedBefore);
}

// A close may come for a popover never reported open.
void Popovers::panelPopoverDidClose(const PanelPopover& popover, bool byItsVerb, bool byUnmount) {
    StoreOperation operation(host.cards());
    CardEngagement& engagement = host.cardEngagement();
    const std::set<std::string> engagedBefore = engagement.engagedCardIds();
    popoverHolds.didClose(popover, byItsVerb, byUnmount);
    if (popoverHolds.open().empty()) host.popoversClosed();
    engagement.engagementChanged(engagedBefore);
}

} // namespace torvel
