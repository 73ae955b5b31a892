/*
 * Folds four older panel switches into one stored tab selection, then sets a marker that makes
 * later runs return at once. The marker is also set when a selection was already stored.
 */
#include "Torvel/Settings/Migrations/TabsMigration.h"

#include "TorvelCore/Organization/Tabs/TabSelection.h"
#include "Torvel/Chrome/Tabs/PanelTabVisibility.h"

namespace torvel::TabsMigration {

namespace {

// The presence check lets an absent key take the caller's value: with no panelFocusShowsWorking
// stored, the result is true.
bool storedBool(const UserDefaults& defaults, std::string_view key, bool whenAbsent) {
    return defaults.objectForKey(key) ? defaults.boolForKey(key) : whenAbsent;
}

} // namespace

void runIfNeeded(UserDefaults& defaults) {
    if (defaults.boolForKey(markerKey)) return;
    // Tabs that were already chosen win over the older lens.
    if (defaults.stringForKey("panelTabSelection").value_or("").empty()) {
        const TabSelection selection = TabSelection::migrated(storedBool(defaults, "panelFocusLens", false),
                                                              storedBool(defaults, "panelFocusShowsWorking", true),
                                                              storedBool(defaults, "panelFocusShowsPending", false),
                                                              storedBool(defaults, "panelFocusShowsPriority", true))
                                           .sanitized(PanelTabVisibility::visible(defaults));
        // A selection of all tabs is not written, so the key stays absent or empty.
        if (!selection.isAll()) defaults.set(selection.storageString(), "panelTabSelection");
    }
    defaults.set(true, markerKey);
}

} // namespace torvel::TabsMigration
