/*
 * Applies a visibility rule's verdict to the panel's flag, opacity and accessibility mark, then
 * makes sure the window is shown, even when hidden by rule.
 */
#include "Torvel/Panel/Window/PanelRuleHiding.h"

#include "Torvel/Panel/Window/KeyablePanel.h"
#include "Torvel/Panel/Window/PanelPlatform.h"

namespace torvel::PanelRuleHiding {

void apply(bool hidden, KeyablePanel& to, PanelPlatform& platform) {
    const bool wasHidden = to.hiddenByRule();
    to.setHiddenByRule(hidden);
    if (!hidden) {
        if (wasHidden) {
            to.setAlpha(1);
            if (to.isAccessibilityHidden()) {
                to.setAccessibilityHidden(false);
                platform.setAccessibilityHidden(to, false);
            }
        }
    } else {
        // Reapplying a hide zeroes an opacity changed meanwhile, whereas showing restores it only
        // when the panel was hidden.
        if (!wasHidden || to.alpha() != 0) to.setAlpha(0);
        if (!to.isAccessibilityHidden()) {
            to.setAccessibilityHidden(true);
            platform.setAccessibilityHidden(to, true);
        }
    }
    if (!to.isVisible()) platform.orderFront(to);
}

} // namespace torvel::PanelRuleHiding
