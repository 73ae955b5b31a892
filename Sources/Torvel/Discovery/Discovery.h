#pragma once

#include "Torvel/Discovery/CoworkPresenceCard.h"
#include "Torvel/Discovery/CoworkPresenceHost.h"
#include "Torvel/Discovery/DiscoveryScanResult.h"
#include "Torvel/Discovery/DiscoveryScanner.h"
#include "Torvel/Discovery/ProjectsWatcher.h"
#include "Torvel/Discovery/SessionDiscovery.h"
#include "TorvelCore/Discovery/DiscoveredSession.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

class DiscoveryComponentHost;

// The store's session discovery: the scans, the folder watch, the Cowork placeholder card, and
// their teardown.
class Discovery {
public:
    explicit Discovery(DiscoveryComponentHost& host);
    ~Discovery();
    Discovery(const Discovery&) = delete;
    Discovery& operator=(const Discovery&) = delete;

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

    // What the store asks of discovery; stand-ins until it is installed, and tests replace slots.
    SessionDiscovery service = SessionDiscovery::standIn();

private:
    DiscoveryComponentHost& host;
};

} // namespace torvel
