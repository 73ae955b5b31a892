/*
 * Picks the entry to show at launch, if any, and brings the stored state in line with that choice.
 * prepare reads the settled version, looks for a curated entry and lets
 * WhatsNewPresentation::decide judge; only when that does not lead to showing does it turn to a
 * pending disclosure. The marker is read before it may be settled, because both the search and the
 * decision need the old value.
 */
#include "TorvelCore/WhatsNew/WhatsNewLaunch.h"

#include "TorvelCore/WhatsNew/MarketingVersion.h"
#include "TorvelCore/WhatsNew/PriorRunEvidence.h"
#include "TorvelCore/WhatsNew/WhatsNewMarkerStore.h"
#include "TorvelCore/WhatsNew/WhatsNewPresentation.h"

namespace torvel::WhatsNewLaunch {

namespace {

void removeReshow(UserDefaults& defaults) {
    if (defaults.objectForKey(reshowKey)) defaults.removeObject(reshowKey);
}

// An entry of the running family counts only while it is newer than what was settled.
std::optional<WhatsNewEntry> curatedEntry(const WhatsNewCatalog& catalog, const std::string& runningVersion,
                                          const std::optional<std::string>& settled) {
    // An exact entry is returned without a look at the marker, since decide compares the running
    // version with it anyway.
    if (std::optional<WhatsNewEntry> exact = catalog.entryFor(runningVersion)) return exact;
    std::optional<WhatsNewEntry> family = catalog.entryForAbout(runningVersion);
    if (!family) return std::nullopt;
    const std::optional<MarketingVersion> familyVersion = MarketingVersion::make(family->version);
    if (!familyVersion) return std::nullopt;
    const std::optional<MarketingVersion> settledVersion =
        settled ? MarketingVersion::make(*settled) : std::nullopt;
    // Running 1.2.3 with a 1.2 entry: settled 1.1 lets it through, settled 1.2.1 does not. A
    // marker that is absent or unreadable lets it through too, leaving the outcome to decide.
    if (!settledVersion || *settledVersion < *familyVersion) return family;
    return std::nullopt;
}

// Either of two disclosures can be due, each when required and not yet seen. The one on counts
// also needs an entry that carries its note.
bool disclosureDue(const WhatsNewEntry& entry, const UserDefaults& defaults) {
    if (!entry.showsUsageStatisticsSwitch) return false;
    if (defaults.boolForKey(disclosureRequiredKey) && !defaults.boolForKey(disclosureSeenKey)) return true;
    return entry.disclosesUsageCounts && defaults.boolForKey(countsDisclosureRequiredKey) &&
           !defaults.boolForKey(countsDisclosureSeenKey);
}

} // namespace

std::optional<WhatsNewEntry> prepare(const std::shared_ptr<UserDefaults>& defaults, const std::string& runningVersion,
                                     const WhatsNewCatalog& catalog, bool isFixtureRun, bool statisticsCanBeSent) {
    // A fixture run leaves before anything is read or written, so the marker and the re-show key
    // stay as they were.
    if (isFixtureRun || !defaults) return std::nullopt;
    WhatsNewMarkerStore marker(defaults);
    const std::optional<std::string> settled = marker.settledVersion();
    const std::optional<WhatsNewEntry> curated = curatedEntry(catalog, runningVersion, settled);

    const WhatsNewDecision decision = WhatsNewPresentation::decide(runningVersion, curated.has_value(), settled,
                                                                   PriorRunEvidence::read(*defaults));
    if (decision.kind == WhatsNewDecision::Kind::show && curated) {
        removeReshow(*defaults);
        return curated;
    }
    // Settling does not stop the disclosure below, which depends on its own flags and not on the
    // marker.
    if (decision.kind == WhatsNewDecision::Kind::settleSilently) marker.settle(decision.version);

    if (std::optional<WhatsNewEntry> family = catalog.entryForAbout(runningVersion);
        family && statisticsCanBeSent && disclosureDue(*family, *defaults)) {
        defaults->set(true, reshowKey);
        return family;
    }
    removeReshow(*defaults);
    return std::nullopt;
}

} // namespace torvel::WhatsNewLaunch
