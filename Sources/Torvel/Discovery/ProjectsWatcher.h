#pragma once

#include "TorvelCore/Discovery/DiscoveryEventDebounce.h"
#include "TorvelCore/Support/FileWatch/FolderTreeWatcher.h"
#include "TorvelCore/Support/SerialQueue.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace torvel {

// Watches the agents' session folders and the usage cache folders, and turns their change
// batches into scans (at most one per 3 s) and usage refreshes (at most one per second). A batch
// held back arms one scan at the last scan plus 3 s, so the burst's last change is still seen.
// Lives on the main thread.
class ProjectsWatcher final : public QObject {
public:
    struct Host {
        std::function<void()> requestScan;
        std::function<void()> refreshUsage;
        std::function<TimePoint()> now;
    };

    ProjectsWatcher(std::unique_ptr<FolderTreeWatcher> watcher, Host host, QObject* parent = nullptr);
    ~ProjectsWatcher() override;

    // Whether a watcher runs after the call; a running one is left as it is. A watcher that
    // cannot start is cleared, so a later call tries again.
    bool startProjectsWatcher(const std::vector<std::string>& watchRoots);
    // Any thread: the work runs on the main thread, posted there from other threads.
    void tearDownProjectsWatcher();
    bool isRunning() const { return running; }

    // The serial queue the batches are decided on.
    static std::shared_ptr<SerialQueue> discoveryEventQueue();

private:
    void tearDownOnMainThread();
    void handleProjectsDirChange(const DiscoveryEventPolicy::Decision& decision);

    std::unique_ptr<FolderTreeWatcher> watcher;
    Host host;
    // It outlives restarts, so a restart does not grant a scan the last watcher just had.
    std::shared_ptr<DiscoveryEventDebounce> discoveryDebounce = std::make_shared<DiscoveryEventDebounce>();
    std::shared_ptr<std::atomic<bool>> cancelled;
    QTimer trailingScan;
    bool running = false;
    bool loggedStartFailure = false;
};

} // namespace torvel
