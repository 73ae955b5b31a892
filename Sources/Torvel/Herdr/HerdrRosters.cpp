#include "Torvel/Herdr/HerdrRosters.h"

#include "TorvelCore/Jump/HerdrClient.h"
#include "TorvelCore/Jump/HerdrSocketDiscovery.h"
#include "TorvelCore/Jump/HerdrSocketTransport.h"
#include "TorvelCore/Process/ProcessEnvironment.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <set>
#include <unistd.h>

namespace torvel {
namespace {

constexpr double kRequestLimit = 2;

std::optional<HerdrClient> clientFor(const std::string& socket) {
    auto transport = HerdrSocketTransport::make(socket, ProcessEnvironment::current(), kRequestLimit);
    if (!transport) return std::nullopt;
    return HerdrClient(std::make_shared<HerdrSocketTransport>(std::move(*transport)));
}

} // namespace

HerdrRostersHost HerdrRostersHost::system(std::function<const std::map<std::string, SessionSnapshot>&()> sessions,
                                          std::function<void()> tabsChanged, std::function<TimePoint()> now) {
    HerdrRostersHost host;
    host.sessions = sessions;
    host.socketPath = [sessions] {
        std::vector<std::map<std::string, std::string>> peers;
        for (const auto& [id, session] : sessions())
            if (!session.isRemote() && !session.capturedEnvironment.empty()) peers.push_back(session.capturedEnvironment);
        const uid_t user = ::getuid();
        return HerdrSocketDiscovery::resolve({}, peers, ProcessEnvironment::current(), TorvelHome::current().path,
                                             [user](const std::string& path) {
                                                 return HerdrSocketDiscovery::isUsableSocket(path, user);
                                             });
    };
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
    host.tabsChanged = std::move(tabsChanged);
    host.now = std::move(now);
    return host;
}

HerdrRosters::HerdrRosters(HerdrRostersHost given)
    : tabs(ttl, given.now), workspaces(ttl, given.now), host(std::move(given)),
      self(std::make_shared<HerdrRosters*>(this)) {}

bool HerdrRosters::Fetch::due(const std::optional<TimePoint>& loadedAt, TimePoint now) const {
    if (inFlight || (retryAt && *retryAt > now)) return false;
    return !loadedAt || secondsBetween(*loadedAt, now) >= ttl;
}

void HerdrRosters::refreshIfStale() {
    const TimePoint now = host.now();
    if (tabFetch.due(tabs.loadedAt, now)) fetchTabs();
    if (workspaceFetch.due(workspaces.loadedAt, now)) fetchWorkspaceLabels([](bool) {});
}

void HerdrRosters::fetchTabs() {
    const auto socket = host.socketPath();
    if (!socket) {
        tabFetch.retryAt = addingSeconds(host.now(), retryAfterFailure);
        return;
    }
    tabFetch.inFlight = true;
    std::weak_ptr<HerdrRosters*> weak = self;
    host.runInBackground([weak, socket = *socket, fetch = host.fetchTabs, onMain = host.onMainThread] {
        auto listed = fetch(socket);
        onMain([weak, listed = std::move(listed)] {
            const auto alive = weak.lock();
            if (!alive) return;
            HerdrRosters& rosters = **alive;
            rosters.tabFetch.inFlight = false;
            if (!listed) {
                rosters.tabFetch.retryAt = addingSeconds(rosters.host.now(), retryAfterFailure);
                return;
            }
            rosters.tabFetch.retryAt.reset();
            rosters.tabs.ingest(*listed);
            rosters.host.tabsChanged();
        });
    });
}

void HerdrRosters::fetchWorkspaceLabels(std::function<void(bool fetched)> done) {
    const auto socket = host.socketPath();
    if (!socket || workspaceFetch.inFlight) {
        if (!socket) workspaceFetch.retryAt = addingSeconds(host.now(), retryAfterFailure);
        host.onMainThread([done] { done(false); });
        return;
    }
    workspaceFetch.inFlight = true;
    std::weak_ptr<HerdrRosters*> weak = self;
    host.runInBackground([weak, socket = *socket, fetch = host.fetchWorkspaces, onMain = host.onMainThread, done] {
        auto census = fetch(socket);
        onMain([weak, census = std::move(census), done] {
            const auto alive = weak.lock();
            if (!alive) return;
            HerdrRosters& rosters = **alive;
            rosters.workspaceFetch.inFlight = false;
            if (!census) {
                rosters.workspaceFetch.retryAt = addingSeconds(rosters.host.now(), retryAfterFailure);
            } else {
                rosters.workspaceFetch.retryAt.reset();
                rosters.workspaces.ingest(*census);
            }
            done(census.has_value());
        });
    });
}

void HerdrRosters::fill(HerdrTabs& feed) {
    feed.label = [this](const std::string& tabID) { return tabs.label(tabID); };
    feed.paneCount = [this](const std::string& tabID) { return tabs.paneCount(tabID); };
    feed.socketPath = host.socketPath;
    feed.noteTabRenamed = [rosters = this](const std::string& tabID, const std::string& label) {
        auto found = rosters->tabs.tabsByID.find(tabID);
        if (found != rosters->tabs.tabsByID.end()) {
            found->second.label = label;
            return;
        }
        // Not a tab the roster holds: the next refresh fetches the list again.
        rosters->tabs.loadedAt.reset();
    };
}

HerdrWorkspaceFeed HerdrRosters::workspaceFeed() {
    HerdrWorkspaceFeed feed;
    feed.revision = [this] { return workspaces.revision; };
    feed.lastCensus = [this] { return workspaces.lastCensus; };
    feed.knownLabels = [this] {
        const std::vector<std::string> labels = workspaces.knownLabels();
        return std::set<std::string>(labels.begin(), labels.end());
    };
    feed.sessionWorkspaceLabels = [this] {
        std::map<std::string, std::string> labels;
        const auto local = workspaces.labelsByScope.find(HerdrWorkspaceRoster::localScope);
        if (local == workspaces.labelsByScope.end()) return labels;
        for (const auto& [id, session] : host.sessions()) {
            const auto workspace = session.capturedEnvironment.find("HERDR_WORKSPACE_ID");
            if (workspace == session.capturedEnvironment.end()) continue;
            const auto label = local->second.find(workspace->second);
            if (label != local->second.end() && !label->second.empty()) labels.emplace(id, label->second);
        }
        return labels;
    };
    feed.fetchLabels = [rosters = this](std::function<void(bool)> done) { rosters->fetchWorkspaceLabels(std::move(done)); };
    return feed;
}

} // namespace torvel
