/*
 * Reads the tab switches from the settings store and trims the stored selection to the tabs they
 * leave visible.
 */
#include "Torvel/Chrome/Tabs/PanelTabVisibility.h"

#include "TorvelCore/Organization/Tabs/TabSelection.h"

namespace torvel::PanelTabVisibility {

namespace {

bool shown(const UserDefaults& in, std::string_view key) {
    return !in.objectForKey(key) || in.boolForKey(key);
}

} // namespace

std::set<PanelTab> visible(const UserDefaults& in) {
    return PanelTabs::visibleTabs(shown(in, "panelChipPending"), shown(in, "panelChipDone"),
                                  shown(in, "panelChipParked"));
}

void keepSelectionVisible(UserDefaults& in) {
    // A missing entry is read as empty text, so it is written only if the cleaned selection has a
    // different storage form.
    const std::string stored = in.stringForKey("panelTabSelection").value_or("");
    const std::string cleaned = TabSelection::fromStorageString(stored).sanitized(visible(in)).storageString();
    if (cleaned != stored) in.set(cleaned, "panelTabSelection");
}

} // namespace torvel::PanelTabVisibility
