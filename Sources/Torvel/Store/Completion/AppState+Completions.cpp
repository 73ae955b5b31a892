/*
 * Forwards the store's completion calls to the object behind completions() and keeps no state of
 * its own. The ForViews methods reach the same flags that the deadline logic reads and writes.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Store/Completion/Completions.h"

namespace torvel {

void AppState::cancelCompletionQueue() { completions().cancelCompletionQueue(); }

bool AppState::glanceCompletionActiveForViews() const { return completions().glanceCompletionActive(); }
bool AppState::completionHasBeenEnteredForViews() const { return completions().completionHasBeenEntered(); }
// While this is true, a deadline that passes defers the collapse and leaves the card open.
void AppState::setCompletionHasBeenEnteredForViews(bool entered) { completions().setCompletionHasBeenEntered(entered); }
bool AppState::deferCollapseOnMouseLeaveForViews() const { return completions().deferCollapseOnMouseLeave(); }
void AppState::setDeferCollapseOnMouseLeaveForViews(bool defer) { completions().setDeferCollapseOnMouseLeave(defer); }
bool AppState::completionDeadlineHeldByPopoverForViews() const {
    return completions().completionDeadlineHeldByPopover();
}

} // namespace torvel
