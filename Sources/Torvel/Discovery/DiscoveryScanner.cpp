/*
 * Alternates between the main thread and a pool thread. Each scan gets a shared flag that is both
 * its cancel signal and its identity: the worker tests it after the work, and landed tests it
 * again on the main thread. Cancelling does not interrupt work already running; its result is
 * dropped.
 */
#include "Torvel/Discovery/DiscoveryScanner.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

namespace torvel {

DiscoveryScanner::DiscoveryScanner(Prepare prepare, Land land, QObject* parent)
    : QObject(parent), prepare(std::move(prepare)), land(std::move(land)) {}

DiscoveryScanner::~DiscoveryScanner() { cancel(); }

void DiscoveryScanner::requestDiscoveryScan() {
    if (discoveryScanTask) {
        pending = true;
        return;
    }
    pending = false;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    discoveryScanTask = cancelled;
    QPointer<DiscoveryScanner> self(this);
    Scan work = prepare();
    QThreadPool::globalInstance()->start([self, work, cancelled] {
        DiscoveryScanResult found = work();
        if (cancelled->load()) return;
        // The pointer is only tested on the main thread, inside the queued call.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, cancelled, found = std::move(found)]() mutable {
                if (self) self->landed(cancelled, std::move(found));
            },
            Qt::QueuedConnection);
    });
}

void DiscoveryScanner::landed(const std::shared_ptr<std::atomic<bool>>& scanCancelled, DiscoveryScanResult found) {
    // Covers a result already queued when cancel ran; comparing pointers also keeps an old scan
    // from landing as a newer one.
    if (scanCancelled->load() || discoveryScanTask != scanCancelled) return;
    land(std::move(found));
    // Cleared only after land returns, so a request made inside land becomes pending instead of
    // starting a second scan.
    discoveryScanTask.reset();
    if (pending) {
        pending = false;
        requestDiscoveryScan();
    }
}

void DiscoveryScanner::cancel() {
    if (discoveryScanTask) discoveryScanTask->store(true);
    discoveryScanTask.reset();
    pending = false;
}

} // namespace torvel
