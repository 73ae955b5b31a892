#pragma once

#include "Torvel/Herdr/HerdrTabRoster.h"
#include "Torvel/Herdr/HerdrTabs.h"
#include "Torvel/Herdr/HerdrWorkspaceFeed.h"
#include "Torvel/Herdr/HerdrWorkspaceRoster.h"
#include "TorvelCore/Herdr/HerdrLabelFetch.h"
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
    // The herdr socket of this user, none when no herdr runs.
    std::function<std::optional<std::string>()> socketPath;
    // One "tab.list" or "workspace.list" request; slow, so only asked off the main thread.
    std::function<std::optional<std::vector<HerdrTab>>(const std::string& socket)> fetchTabs;
    std::function<std::optional<HerdrWorkspaceCensus>(const std::string& socket)> fetchWorkspaces;
    std::function<void(std::function<void()> work)> runInBackground;
    std::function<void(std::function<void()> work)> onMainThread;
    // A workspace answer came or the request failed: the organisation may stop waiting for it.
    std::function<void()> workspaceSettled;
    // After a failed workspace request, once `workspaceSettled` has run.
    std::function<void()> workspaceFetchFailed;
    // A workspace request ended either way: the cards' labels are drawn again.
    std::function<void()> workspaceLabelsLanded;
    // A tab list came: stored names the tabs no longer show give way, except those written after
    // `notNewerThan`.
    std::function<void(std::optional<TimePoint> notNewerThan)> reconcileTabNames;
    // A tab request ended either way: the cards' names are rebuilt.
    std::function<void()> tabsChanged;
    // Each card's label of its herdr workspace, as the store derives it from the roster rows.
    std::function<SharedWorkspaceLabels()> sessionWorkspaceLabels;
    std::function<TimePoint()> now;

    // herdr over `socketPath` with a 1.5 s limit per request, the pool and the main thread's queue.
    static HerdrRostersHost system(std::function<std::optional<std::string>()> socketPath, std::function<TimePoint()> now);
};

// herdr's tab and workspace rosters as the store reads them: each list is fetched again once it
// is a minute old, one fetch of it at a time; after a failure the next waits 5 s, doubling to a
// minute. Fetches run on the pool and are taken in on the main thread, where everything else
// happens; the previous labels stay in use until an answer replaces them.
class HerdrRosters {
public:
    static constexpr double requestTimeout = 1.5;

    explicit HerdrRosters(HerdrRostersHost host);

    void refreshWorkspaceLabelsIfNeeded(TimePoint now);
    void noteWorkspaceFetchFailure(TimePoint now);
    void refreshTabLabelsIfNeeded(TimePoint now);
    void noteTabFetchFailure(TimePoint now);
    void completeTabFetch(const std::optional<std::vector<HerdrTab>>& tabs, TimePoint now);
    // Fetches the workspace labels now, or joins the request that runs; `done` runs on the main
    // thread with whether it worked.
    void fetchWorkspaceLabels(std::function<void(bool fetched)> done);

    // The next refresh fetches the list again; a tab answer still on its way is taken in and
    // then fetched once more.
    void invalidateWorkspaces();
    void invalidateTabs();
    // herdr shows the label now: a known tab keeps it, an unknown one makes the list reload.
    void noteTabRenamed(const std::string& tabID, const std::string& label);

    // The store's views of the rosters, valid while they live; `renameTab` is left to its sender.
    void fill(HerdrTabs& tabs);
    HerdrWorkspaceFeed workspaceFeed();

    HerdrTabRoster tabRoster;
    HerdrWorkspaceRoster workspaceRoster;
    HerdrLabelFetch workspaceFetch, tabFetch;
    bool tabFetchDirty = false;
    std::optional<TimePoint> tabFetchStartedAt;

    bool workspaceFetchInFlight() const { return workspaceFetch.inFlight; }
    const std::optional<TimePoint>& workspaceFetchRetryAt() const { return workspaceFetch.retryAt; }
    double workspaceFetchBackoff() const { return workspaceFetch.backoff; }
    bool tabFetchInFlight() const { return tabFetch.inFlight; }
    const std::optional<TimePoint>& tabFetchRetryAt() const { return tabFetch.retryAt; }
    double tabFetchBackoff() const { return tabFetch.backoff; }

private:
    void startWorkspaceFetch(const std::string& socket, std::function<void(bool fetched)> done);
    HerdrRostersHost host;
    std::vector<std::function<void(bool fetched)>> workspaceWaiters;
    std::shared_ptr<HerdrRosters*> self;
};

} // namespace torvel
