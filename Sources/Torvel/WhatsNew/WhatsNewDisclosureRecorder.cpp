/*
 * Holds the entry from arming until the window closes, then writes the seen markers to the
 * statistics' own defaults.
 */
#include "Torvel/WhatsNew/WhatsNewDisclosureRecorder.h"

#include "TorvelCore/WhatsNew/WhatsNewLaunch.h"

namespace torvel {

void WhatsNewDisclosureRecorder::arm(const WhatsNewEntry& entry) {
    disclosureEntry.reset();
    if (entry.showsUsageStatisticsSwitch && statistics && statistics->buildAllowsSending()) disclosureEntry = entry;
}

void WhatsNewDisclosureRecorder::windowClosed() {
    const std::optional<WhatsNewEntry> entry = std::move(disclosureEntry);
    // A moved-from optional still holds a value, so without this reset isArmed would stay true
    // after the close.
    disclosureEntry.reset();
    if (!entry || isQuitting || !statistics || !statistics->buildAllowsSending()) return;
    const std::shared_ptr<UserDefaults> defaults = statistics->defaults();
    if (!defaults) return;
    defaults->set(true, WhatsNewLaunch::disclosureSeenKey);
    // The counts marker has a further condition, so a close can record the general disclosure and
    // leave this one unset.
    if (entry->disclosesUsageCounts && statistics->countsInitialized()) {
        defaults->set(true, WhatsNewLaunch::countsDisclosureSeenKey);
    }
}

} // namespace torvel
