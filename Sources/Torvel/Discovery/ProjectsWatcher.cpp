/*
 * Turns folder change batches into scan and usage requests across two threads. The folder watcher
 * delivers batches on a serial queue, where the shared debounce decides what each one is worth; a
 * decision with something to do is posted to the main thread, which calls the host or arms the
 * trailing timer. Each start has its own cancellation flag, which teardown sets so that batches
 * already under way are dropped.
 */
#include "Torvel/Discovery/ProjectsWatcher.h"

#include "TorvelCore/Log/Log.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace torvel {

namespace {

const Log& watcherLog() {
    static const Log log("AppState");
    return log;
}

std::string joined(const std::vector<std::string>& roots) {
    std::string text;
    for (const std::string& root : roots) text += (text.empty() ? "" : ", ") + root;
    return text;
}

} // namespace

ProjectsWatcher::ProjectsWatcher(std::unique_ptr<FolderTreeWatcher> watcher, Host host, QObject* parent)
    : QObject(parent), watcher(std::move(watcher)), host(std::move(host)) {
    trailingScan.setSingleShot(true);
    connect(&trailingScan, &QTimer::timeout, this, [this] {
        // Stamped before the scan is requested, so the debounce counts this timer-driven scan when
        // it decides later batches.
        discoveryDebounce->stampTrailingScan(this->host.now());
        this->host.requestScan();
    });
}

ProjectsWatcher::~ProjectsWatcher() { tearDownOnMainThread(); }

std::shared_ptr<SerialQueue> ProjectsWatcher::discoveryEventQueue() {
    static const std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>("discovery-events");
    return queue;
}

bool ProjectsWatcher::startProjectsWatcher(const std::vector<std::string>& watchRoots) {
    if (running) return true;
    if (watchRoots.empty()) return false;
    // A fresh flag for each start: a late batch from an earlier run still holds its own cancelled
    // flag and cannot pass as one of the new run.
    auto batchCancelled = std::make_shared<std::atomic<bool>>(false);
    QPointer<ProjectsWatcher> self(this);
    // The callback takes its own copies of the debounce and the clock, so deciding on the queue
    // does not touch this object, which may be going away on the main thread.
    const std::shared_ptr<DiscoveryEventDebounce> decider = discoveryDebounce;
    const std::function<TimePoint()> now = host.now;
    const bool started = watcher->start(
        watchRoots, discoveryEventQueue(), [self, batchCancelled, decider, now](std::vector<std::string> folders) {
            if (batchCancelled->load()) return;
            const DiscoveryEventPolicy::Decision decision = decider->decide(folders, now());
            if (decision.isEmpty() && !decision.trailingScanAt) return;
            // Posted to the application object rather than to `self`, so the weak pointer is read
            // only on the main thread, where the watcher is destroyed.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, batchCancelled, decision] {
                    // Checked again because a teardown may have run while the decision waited in
                    // the event loop.
                    if (self && !batchCancelled->load()) self->handleProjectsDirChange(decision);
                },
                Qt::QueuedConnection);
        });
    if (!started) {
        // Nothing is kept of a watcher that did not start, so the next start tries afresh.
        watcher->stop();
        if (!loggedStartFailure) watcherLog().error("⚠️ discovery watcher did not start roots=" + joined(watchRoots));
        loggedStartFailure = true;
        return false;
    }
    cancelled = batchCancelled;
    running = true;
    watcherLog().info("Discovery watcher started on " + joined(watchRoots));
    return true;
}

void ProjectsWatcher::handleProjectsDirChange(const DiscoveryEventPolicy::Decision& decision) {
    if (decision.refreshUsage && host.refreshUsage) host.refreshUsage();
    if (decision.requestScan) {
        // The scan requested now also covers the changes that the pending trailing scan was armed
        // for.
        trailingScan.stop();
        host.requestScan();
    } else if (decision.trailingScanAt && !trailingScan.isActive()) {
        // Rounded up so the timer is not set short of the due time: 1.2004 s becomes 1201 ms. A
        // time already past gives 0 and fires on the next pass of the event loop.
        const double wait = std::max(0.0, secondsBetween(host.now(), *decision.trailingScanAt));
        trailingScan.start(static_cast<int>(std::ceil(wait * 1000)));
    }
}

void ProjectsWatcher::tearDownProjectsWatcher() {
    if (QThread::currentThread() == thread()) {
        tearDownOnMainThread();
        return;
    }
    QPointer<ProjectsWatcher> self(this);
    QMetaObject::invokeMethod(
        this, [self] { if (self) self->tearDownOnMainThread(); }, Qt::QueuedConnection);
}

void ProjectsWatcher::tearDownOnMainThread() {
    // The flag is set before the watcher stops, so batches already queued or posted turn into
    // no-ops. Repeating the teardown changes nothing.
    if (cancelled) cancelled->store(true);
    cancelled.reset();
    trailingScan.stop();
    if (running) watcher->stop();
    running = false;
}

} // namespace torvel
