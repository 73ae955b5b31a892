#include "Torvel/Store/AppState.h"

#include "Torvel/Discovery/DiscoveryFinders.h"
#include "Torvel/Discovery/DiscoveryMerge.h"
#include "Torvel/Discovery/DiscoveryScanner.h"
#include "Torvel/Discovery/DiscoveryWatchRoots.h"
#include "Torvel/Process/ProcessLookup.h"
#include "TorvelCore/AccountUsage/ClaudeConfigPaths.h"
#include "TorvelCore/Discovery/ClineDiscovery.h"
#include "TorvelCore/Support/FileWatch/InotifyFolderTreeWatcher.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <csignal>
#include <filesystem>
#include <set>
#include <system_error>

namespace torvel {

namespace {

// The store as the merge sees it.
class StoreMergeHost final : public DiscoveryMergeHost {
public:
    explicit StoreMergeHost(AppState& store) : store(store) {}

    const std::map<std::string, SessionSnapshot>& sessions() const override { return store.sessionMap(); }
    void storeSession(const std::string& sessionId, SessionSnapshot session) override {
        store.sessions().insert_or_assign(sessionId, std::move(session));
    }
    bool isLiveProcess(const ProcessIdentity& identity) const override { return torvel::isLiveProcess(identity); }
    bool processExists(std::int32_t pid) const override { return pid > 0 && ::kill(pid, 0) == 0; }
    std::optional<TimePoint> processStartTime(std::int32_t pid) const override { return getProcessStartTime(pid); }
    void attachTranscriptTailerIfNeeded(const std::string& sessionId) override {
        store.attachTranscriptTailerIfNeeded(sessionId);
    }
    void tryMonitorSession(const std::string& sessionId) override { store.driverMonitorSession(sessionId); }
    const std::optional<std::string>& activeSessionId() const override { return store.activeSessionId(); }
    void setActiveSessionId(std::optional<std::string> sessionId) override {
        store.setActiveSessionId(std::move(sessionId));
    }
    void scheduleSave() override { store.scheduleSave(); }
    void refreshDerivedState() override { store.refreshDerivedState(now()); }
    TimePoint now() const override { return store.statusEngine().clock()(); }

private:
    AppState& store;
};

} // namespace

void AppState::integrateDiscovered(const std::vector<DiscoveredSession>& records) {
    StoreMergeHost mergeHost(*this);
    DiscoveryMerge(mergeHost).integrateDiscovered(records);
}

void AppState::installSessionDiscovery() {
    auto prepare = [] {
        // Settings are read here, on the main thread; the scan itself reads only the machine.
        return [enabled = DiscoveryFinders::enabledSources()] { return DiscoveryFinders::findDiscoveredSessions(enabled); };
    };
    auto land = [this](std::vector<DiscoveredSession> found) {
        integrateDiscovered(found);
        discoveryScanLanded();
    };
    discoveryScanner = std::make_unique<DiscoveryScanner>(prepare, land);
    discovery.requestScan = [this] { discoveryScanner->requestDiscoveryScan(); };
    discovery.landsAtOnce = false;

    ProjectsWatcher::Host watcherHost;
    watcherHost.requestScan = [this] { discoveryScanner->requestDiscoveryScan(); };
    // Usage limits are not refreshed from here until the usage work lands; the batch is dropped.
    watcherHost.refreshUsage = nullptr;
    watcherHost.now = [] { return WallClock::now(); };
    projectsWatcher = std::make_unique<ProjectsWatcher>(InotifyFolderTreeWatcher::make(), watcherHost);
    discovery.startProjectsWatcher = [this] { projectsWatcher->startProjectsWatcher(discoveryWatchRoots()); };
    discovery.tearDownProjectsWatcher = [this] { projectsWatcher->tearDownProjectsWatcher(); };
}

std::vector<std::string> AppState::discoveryWatchRoots() {
    const auto exists = [](const std::string& folder) {
        std::error_code error;
        return std::filesystem::is_directory(folder, error);
    };
    std::set<std::string> enabled = DiscoveryFinders::enabledSources();
    return DiscoveryWatchRoots::discoveryWatchRoots(
        TorvelHome::current().path, ClaudeConfigPaths::configDir(),
        ClineDiscovery::clineStorageRoot(DiscoveryFinders::systemHost()), ClaudeConfigPaths::allLiveConfigDirs(), enabled,
        exists);
}

} // namespace torvel
