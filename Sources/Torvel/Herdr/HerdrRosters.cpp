/*
 * Keeps two cached lists from herdr, workspaces and tabs, and refills each through the functions
 * in the host. A refresh asks the fetch state whether it is due, looks up the socket, runs the
 * request in the background and posts the answer to the main thread, where it replaces the roster
 * and the host's callbacks run. A missing socket counts as a failed fetch. Rosters, fetch states
 * and waiters are touched only in the main thread steps, so none of them carries a lock.
 */
#include "Torvel/Herdr/HerdrRosters.h"

#include "TorvelCore/Jump/HerdrClient.h"
#include "TorvelCore/Jump/HerdrSocketTransport.h"
#include "TorvelCore/Process/ProcessEnvironment.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <set>
#include <utility>

namespace torvel {
namespace {

// Builds a client for a single request. No transport gives no client, which the fetch functions
// pass on as no answer, the same result as a request that failed.
std::optional<HerdrClient> clientFor(const std::string& socket) {
    auto transport = HerdrSocketTransport::make(socket, ProcessEnvironment::current(), HerdrRosters::requestTimeout);
    if (!transport) return std::nullopt;
    return HerdrClient(std::make_shared<HerdrSocketTransport>(std::move(*transport)));
}

} // namespace

HerdrRostersHost HerdrRostersHost::system(std::function<std::optional<std::string>()> socketPath,
                                          std::function<TimePoint()> now) {
    HerdrRostersHost host;
    host.socketPath = std::move(socketPath);
    host.fetchTabs = [](const std::string& socket) -> std::optional<std::vector<HerdrTab>> {
        const auto client = clientFor(socket);
        if (!client) return std::nullopt;
        auto answer = client->tabList();
        if (!answer.hasValue()) return std::nullopt;
        return std::move(answer.value());
    };
    host.fetchWorkspaces = [](const std::string& socket) -> std::optional<HerdrWorkspaceCensus> {
        const auto client = clientFor(socket);
        if (!client) return std::nullopt;
        auto answer = client->workspaceCensus();
        if (!answer.hasValue()) return std::nullopt;
        return std::move(answer.value());
    };
    host.runInBackground = [](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); };
    host.onMainThread = [](std::function<void()> work) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
    };
    // The callbacks start as functions that do nothing because the rosters call them without a
    // check, and calling an empty std::function throws. The store replaces the ones it needs.
    host.workspaceSettled = [] {};
    host.workspaceFetchFailed = [] {};
    host.workspaceLabelsLanded = [] {};
    host.reconcileTabNames = [](std::optional<TimePoint>) {};
    host.tabsChanged = [] {};
    // The empty map is made once and captured, so each call hands out the same pointer rather than
    // a new map.
    host.sessionWorkspaceLabels = [none = std::make_shared<const WorkspaceLabels>()] { return none; };
    host.now = std::move(now);
    return host;
}

// `given.now` is copied into both rosters before `given` is moved into `host`. This relies on the
// order in which the members are declared, so `host` must stay below the rosters. `self` holds
// this object's address, and its weak copies expire when the object is destroyed.
HerdrRosters::HerdrRosters(HerdrRostersHost given)
    : tabRoster(HerdrLabelFetch::ttl, given.now), workspaceRoster(HerdrLabelFetch::ttl, given.now), host(std::move(given)),
      self(std::make_shared<HerdrRosters*>(this)) {}

void HerdrRosters::refreshWorkspaceLabelsIfNeeded(TimePoint now) {
    if (!workspaceFetch.due(workspaceRoster.loadedAt, workspaceRoster.now(), now)) return;
    const std::optional<std::string> socket = host.socketPath();
    if (!socket) {
        noteWorkspaceFetchFailure(now);
        return;
    }
    startWorkspaceFetch(*socket, nullptr);
}

void HerdrRosters::noteWorkspaceFetchFailure(TimePoint now) {
    // Waiting for the answer ends first, then the failure is recorded, so `workspaceFetchFailed`
    // already sees the new retry state.
    host.workspaceSettled();
    workspaceFetch.noteFailure(now);
    host.workspaceFetchFailed();
}

// Skips the `due` check, so an explicit request goes out even while the timed refresh is holding
// back. A request that is already running is joined instead of doubled.
void HerdrRosters::fetchWorkspaceLabels(std::function<void(bool fetched)> done) {
    if (workspaceFetch.inFlight) {
        workspaceWaiters.push_back(std::move(done));
        return;
    }
    const std::optional<std::string> socket = host.socketPath();
    if (!socket) {
        noteWorkspaceFetchFailure(host.now());
        // Posted rather than called here, so the caller hears of a missing socket by the same
        // route as of a finished request.
        host.onMainThread([done] { done(false); });
        return;
    }
    startWorkspaceFetch(*socket, std::move(done));
}

void HerdrRosters::startWorkspaceFetch(const std::string& socket, std::function<void(bool fetched)> done) {
    workspaceFetch.inFlight = true;
    if (done) workspaceWaiters.push_back(std::move(done));
    // The background work gets copies of the functions it needs and a weak handle, never `this`.
    // If the rosters are gone when the answer arrives, the lock fails and the answer is dropped
    // without running the waiters.
    std::weak_ptr<HerdrRosters*> weak = self;
    host.runInBackground([weak, socket, fetch = host.fetchWorkspaces, onMain = host.onMainThread] {
        auto census = fetch(socket);
        onMain([weak, census = std::move(census)] {
            const auto alive = weak.lock();
            if (!alive) return;
            HerdrRosters& rosters = **alive;
            // Cleared before any callback runs, so one that asks for labels again starts a new
            // request instead of joining the one that just ended.
            rosters.workspaceFetch.inFlight = false;
            if (census) {
                rosters.workspaceRoster.ingest(*census);
                // Comes after `ingest`, so whoever was waiting finds the new labels. The failure
                // branch makes this call inside `noteWorkspaceFetchFailure`.
                rosters.host.workspaceSettled();
                rosters.workspaceFetch.noteSuccess();
            } else {
                rosters.noteWorkspaceFetchFailure(rosters.host.now());
            }
            rosters.host.workspaceLabelsLanded();
            // The waiters are taken out before they run: one that calls `fetchWorkspaceLabels`
            // appends to `workspaceWaiters`, which would invalidate a loop over the member itself.
            const auto waiters = std::move(rosters.workspaceWaiters);
            rosters.workspaceWaiters.clear();
            for (const auto& waiter : waiters) waiter(census.has_value());
        });
    });
}

void HerdrRosters::refreshTabLabelsIfNeeded(TimePoint now) {
    if (!tabFetch.due(tabRoster.loadedAt, tabRoster.now(), now)) return;
    const std::optional<std::string> socket = host.socketPath();
    if (!socket) {
        noteTabFetchFailure(now);
        return;
    }
    tabFetch.inFlight = true;
    // Taken before the request leaves, so it is a lower bound for the age of the answer: names
    // stored after this moment may be missing from the list.
    tabFetchStartedAt = host.now();
    std::weak_ptr<HerdrRosters*> weak = self;
    host.runInBackground([weak, socket = *socket, fetch = host.fetchTabs, onMain = host.onMainThread] {
        auto listed = fetch(socket);
        onMain([weak, listed = std::move(listed)] {
            const auto alive = weak.lock();
            if (!alive) return;
            HerdrRosters& rosters = **alive;
            rosters.completeTabFetch(listed, rosters.host.now());
        });
    });
}

void HerdrRosters::noteTabFetchFailure(TimePoint now) { tabFetch.noteFailure(now); }

void HerdrRosters::completeTabFetch(const std::optional<std::vector<HerdrTab>>& listed, TimePoint now) {
    tabFetch.inFlight = false;
    // Read and cleared in one step, whatever the outcome. A failed fetch leaves the roster as it
    // was, so a label patched in meanwhile survives without the mark.
    const bool dirty = std::exchange(tabFetchDirty, false);
    if (listed) {
        tabRoster.ingest(*listed);
        tabFetch.noteSuccess();
        // The app renamed a tab while the list was on its way: it may predate the rename.
        if (dirty) tabRoster.loadedAt.reset();
        // Passes the start of the fetch, not its end. With a fetch sent at second 10, a name
        // stored at 11 and the answer at 12, the limit is 10, so the name from 11 is kept.
        host.reconcileTabNames(tabFetchStartedAt);
    } else {
        noteTabFetchFailure(now);
    }
    tabFetchStartedAt.reset();
    host.tabsChanged();
}

void HerdrRosters::invalidateWorkspaces() { workspaceRoster.loadedAt.reset(); }

void HerdrRosters::invalidateTabs() {
    tabRoster.loadedAt.reset();
    // Clearing `loadedAt` alone would not last, since the running fetch sets it again through
    // `ingest`. The mark makes `completeTabFetch` clear it once more.
    if (tabFetch.inFlight) tabFetchDirty = true;
}

void HerdrRosters::noteTabRenamed(const std::string& tabID, const std::string& label) {
    const auto found = tabRoster.tabsByID.find(tabID);
    if (found == tabRoster.tabsByID.end()) {
        invalidateTabs();
        return;
    }
    // Patches the cached tab in place and leaves `loadedAt` alone, so the rename shows at once
    // without forcing a reload unless a fetch is under way.
    found->second.label = label;
    if (tabFetch.inFlight) tabFetchDirty = true;
}

void HerdrRosters::fill(HerdrTabs& feed) {
    feed.label = [this](const std::string& tabID) { return tabRoster.label(tabID); };
    feed.paneCount = [this](const std::string& tabID) { return tabRoster.paneCount(tabID); };
    feed.socketPath = host.socketPath;
    feed.noteTabRenamed = [this](const std::string& tabID, const std::string& label) { noteTabRenamed(tabID, label); };
}

HerdrWorkspaceFeed HerdrRosters::workspaceFeed() {
    HerdrWorkspaceFeed feed;
    feed.revision = [this] { return workspaceRoster.revision; };
    feed.lastCensus = [this] { return workspaceRoster.lastCensus; };
    feed.knownLabels = [this] {
        // The set sorts the labels and folds equal ones together, so two workspaces with one name
        // yield a single entry.
        const std::vector<std::string> labels = workspaceRoster.knownLabels();
        return std::set<std::string>(labels.begin(), labels.end());
    };
    feed.sessionWorkspaceLabels = host.sessionWorkspaceLabels;
    feed.fetchLabels = [this](std::function<void(bool)> done) { fetchWorkspaceLabels(std::move(done)); };
    return feed;
}

} // namespace torvel
