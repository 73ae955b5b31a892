/*
 * Keeps the set of open popovers and the two flags of its last emptying. Each change is made on a
 * copy and assigned whole, so opening the same popover twice leaves an equal set and announces
 * nothing.
 */
#include "Torvel/Store/Popovers/PopoverHolds.h"

#include "Torvel/Store/AssignObserved.h"

namespace torvel {

void PopoverHolds::didOpen(const PanelPopover& popover) {
    assignObserved(*this, closedByItsVerbValue, false, &PopoverHolds::closedByItsVerbChanged);
    assignObserved(*this, closedByUnmountValue, false, &PopoverHolds::closedByUnmountChanged);
    std::set<PanelPopover> open = openValue;
    open.insert(popover);
    assignObserved(*this, openValue, std::move(open), &PopoverHolds::openChanged);
}

void PopoverHolds::didClose(const PanelPopover& popover, bool byItsVerb, bool byUnmount) {
    std::set<PanelPopover> open = openValue;
    // Without this check a close never reported open, coming while the set is empty, would
    // overwrite the flags of the last real close. With two popovers open, closing the first leaves
    // the flags alone too.
    const bool wasOpen = open.erase(popover) > 0;
    // The flags are set before the set announces its emptying, so the panel reads them fresh.
    if (wasOpen && open.empty()) {
        assignObserved(*this, closedByItsVerbValue, byItsVerb, &PopoverHolds::closedByItsVerbChanged);
        assignObserved(*this, closedByUnmountValue, byUnmount, &PopoverHolds::closedByUnmountChanged);
    }
    assignObserved(*this, openValue, std::move(open), &PopoverHolds::openChanged);
}

std::set<std::string> PopoverHolds::cardIds() const {
    std::set<std::string> ids;
    for (const PanelPopover& popover : openValue) {
        if (std::optional<std::string> sessionId = popover.sessionId()) ids.insert(std::move(*sessionId));
    }
    return ids;
}

} // namespace torvel
