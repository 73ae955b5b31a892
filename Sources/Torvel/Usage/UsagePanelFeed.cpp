/*
 * Holds the usage readings that the island shows and emits changed only when they really differ.
 * Both ways in pass the selection through the same seeding step, which may make its first pick
 * while usage is shown.
 */
#include "Torvel/Usage/UsagePanelFeed.h"

#include "Torvel/Shell/StandInLog.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <chrono>

namespace torvel {

namespace {

UsageSelection seeded(UsageSelection selection, const std::vector<UsageCandidate>& candidates, TimePoint now) {
    const auto defaults = SettingsStore::defaults();
    // A missing key counts as on; boolForKey alone could not tell it from a stored false.
    const bool showsUsage = defaults->objectForKey("showUsageStats") ? defaults->boolForKey("showUsageStats") : true;
    if (showsUsage) selection.initializeIfNeeded(candidates, now);
    return selection;
}

} // namespace

UsagePanelFeed::UsagePanelFeed(QObject* parent, Clock clock)
    : QObject(parent), clock(clock ? std::move(clock) : Clock([] { return WallClock::now(); })) {}

UsagePanelFeed& UsagePanelFeed::shared() {
    // Created on first use and never deleted, so it avoids destruction order at exit.
    static auto* feed = [] {
        logStandInOnce("usage readings of the island");
        return new UsagePanelFeed;
    }();
    return *feed;
}

void UsagePanelFeed::setReadings(Readings readings) {
    // Seeding comes before the comparison, so what is compared is exactly what would be stored.
    readings.selection = seeded(std::move(readings.selection), readings.candidates, clock());
    if (readings == current) return;
    current = std::move(readings);
    Q_EMIT changed();
}

void UsagePanelFeed::initializeUsageSelectionIfNeeded(TimePoint now) {
    UsageSelection selection = seeded(current.selection, current.candidates, now);
    if (selection == current.selection) return;
    current.selection = std::move(selection);
    Q_EMIT changed();
}

} // namespace torvel
