/*
 * Reads and flips the focus state, which is derived from the stored tab selection and the tabs
 * whose chips are switched on. Both functions first reduce the stored selection to the visible
 * tabs, so a hidden tab cannot affect the answer. A flip writes two keys: the selection to return
 * to and the new selection.
 */
#include "Torvel/Panel/Island/FocusSwitch.h"

#include "TorvelCore/Organization/Tabs/TabSelection.h"

#include <set>
#include <string>

namespace torvel::FocusSwitch {

namespace {

std::set<PanelTab> visible(const UserDefaults& defaults) {
    return PanelTabs::visibleTabs(defaults.boolForKey("panelChipPending"), defaults.boolForKey("panelChipDone"),
                                  defaults.boolForKey("panelChipParked"));
}

std::string text(const UserDefaults& defaults, const char* key) { return defaults.stringForKey(key).value_or(""); }

// The stored selection kept to the visible tabs, in normal form.
TabSelection current(const UserDefaults& defaults, const std::set<PanelTab>& shown) {
    const TabSelection kept = TabSelection::fromStorageString(text(defaults, "panelTabSelection")).sanitized(shown);
    return TabSelection::fromStorageString(kept.storageString());
}

} // namespace

bool lit(const UserDefaults& defaults) {
    const std::set<PanelTab> shown = visible(defaults);
    return current(defaults, shown).isFocus(shown);
}

void flip(UserDefaults& defaults) {
    const std::set<PanelTab> shown = visible(defaults);
    const TabSelection now = current(defaults, shown);
    // "panelTabsBeforeFocus" has no registered default: a missing value reads as All.
    const TabSelection returningTo = TabSelection::fromStorageString(text(defaults, "panelTabsBeforeFocus"));
    // Both the current and the remembered selection are read before the writes below, because the
    // first write replaces the remembered one.
    const TabSelection next = now.togglingFocus(shown, returningTo);
    defaults.set(now.rememberedByFocusFlip(shown).storageString(), "panelTabsBeforeFocus");
    defaults.set(next.storageString(), "panelTabSelection");
}

} // namespace torvel::FocusSwitch
