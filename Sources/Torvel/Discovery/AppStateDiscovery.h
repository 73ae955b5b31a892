#pragma once

#include "Torvel/Discovery/CoworkPresenceCard.h"
#include "Torvel/Discovery/CoworkPresenceHost.h"
#include "Torvel/Discovery/DiscoveryScanResult.h"
#include "Torvel/Discovery/DiscoveryScanner.h"
#include "Torvel/Discovery/ProjectsWatcher.h"
#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Discovery/DiscoveredSession.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The store's session discovery (Discovery/AppState+Discovery.cpp): the scans, the folder watch,
// the Cowork placeholder card, and their teardown.
class AppStateDiscovery : public StoreTopic<AppStateDiscovery> {
public:
    // Puts the real scans and folder watch in place of the stand-ins; the app does it before
    // discovery starts.
    void installSessionDiscovery();
    void integrateDiscovered(const std::vector<DiscoveredSession>& records, const CodexAncestry& codexAncestry = {});
    static std::vector<std::string> discoveryWatchRoots();
    std::unique_ptr<DiscoveryScanner> discoveryScanner;
    std::unique_ptr<ProjectsWatcher> projectsWatcher;
    // The Cowork placeholder card; the cleanup tick asks for a refresh while Cowork is on.
    void integrateCoworkPresence(const std::optional<DiscoveredSession>& presence);
    void refreshCoworkPresence();
    std::unique_ptr<CoworkPresenceHost> coworkPresenceHost;
    std::unique_ptr<CoworkPresenceCard> coworkPresence;
    // Ends discovery's scans and folder watch; the store's teardown runs it on the main thread.
    void tearDownSessionDiscovery();
};

} // namespace torvel
