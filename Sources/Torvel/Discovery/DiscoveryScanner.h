#pragma once

#include "Torvel/Discovery/DiscoveryScanResult.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

namespace torvel {

// Runs one discovery scan at a time on the global thread pool and hands its finds back to the
// main thread. Requests made during a scan collapse into one more scan, started only after the
// previous finds were merged. Lives on the main thread.
class DiscoveryScanner final : public QObject {
public:
    using Scan = std::function<DiscoveryScanResult()>;
    // Called on the main thread as a scan starts: copies what the scan needs of the store and
    // settings into the scan, which then runs off the main thread and reads nothing else.
    using Prepare = std::function<Scan()>;
    using Land = std::function<void(DiscoveryScanResult)>;

    DiscoveryScanner(Prepare prepare, Land land, QObject* parent = nullptr);
    ~DiscoveryScanner() override;

    void requestDiscoveryScan();
    // The running scan's finds are dropped; a pending rescan is forgotten.
    void cancel();

    bool isScanning() const { return discoveryScanTask != nullptr; }
    bool pendingDiscoveryRescan() const { return pending; }

private:
    void landed(const std::shared_ptr<std::atomic<bool>>& scanCancelled, DiscoveryScanResult found);

    Prepare prepare;
    Land land;
    std::shared_ptr<std::atomic<bool>> discoveryScanTask;
    bool pending = false;
};

} // namespace torvel
