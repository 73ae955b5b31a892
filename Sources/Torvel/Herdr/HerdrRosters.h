#pragma once

#include "Torvel/Herdr/HerdrTabRoster.h"
#include "Torvel/Herdr/HerdrTabs.h"
#include "Torvel/Herdr/HerdrWorkspaceFeed.h"
#include "Torvel/Herdr/HerdrWorkspaceRoster.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// What the rosters need of the store and the machine.
struct HerdrRostersHost {
    std::function<const std::map<std::string, SessionSnapshot>&()> sessions;
    // The herdr socket of this user, none when no herdr runs.
    std::function<std::optional<std::string>()> socketPath;
    // One "tab.list" or "workspace.list" request; slow, so only asked off the main thread.
    std::function<std::optional<std::vector<HerdrTab>>(const std::string& socket)> fetchTabs;
    std::function<std::optional<HerdrWorkspaceCensus>(const std::string& socket)> fetchWorkspaces;
    std::function<void(std::function<void()> work)> runInBackground;
    std::function<void(std::function<void()> work)> onMainThread;
    // A new tab list came: the cards' names are rebuilt from it.
    std::function<void()> tabsChanged;
    std::function<TimePoint()> now;

    // herdr over its socket, the pool and the main thread's queue.
    static HerdrRostersHost system(std::function<const std::map<std::string, SessionSnapshot>&()> sessions,
                                   std::function<void()> tabsChanged, std::function<TimePoint()> now);
};

// herdr's tab and workspace rosters as the store reads them: each list is fetched again once it
// is a minute old, one fetch of it at a time, and not again for half a minute after one failed.
// Fetches run on the pool and are taken in on the main thread, where everything else happens.
class HerdrRosters {
public:
    static constexpr double ttl = 60;
    static constexpr double retryAfterFailure = 30;

    explicit HerdrRosters(HerdrRostersHost host);

    void refreshIfStale();
    // Fetches the workspace labels now; `done` runs on the main thread with whether it worked.
    void fetchWorkspaceLabels(std::function<void(bool fetched)> done);

    // The store's views of the rosters, valid while they live; `renameTab` is left to its sender.
    void fill(HerdrTabs& tabs);
    HerdrWorkspaceFeed workspaceFeed();

    HerdrTabRoster tabs;
    HerdrWorkspaceRoster workspaces;

private:
    struct Fetch {
        bool inFlight = false;
        std::optional<TimePoint> retryAt;
        bool due(const std::optional<TimePoint>& loadedAt, TimePoint now) const;
    };
    void fetchTabs();
    HerdrRostersHost host;
    Fetch tabFetch, workspaceFetch;
    std::shared_ptr<HerdrRosters*> self;
};

} // namespace torvel
