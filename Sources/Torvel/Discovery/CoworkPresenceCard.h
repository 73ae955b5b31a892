#pragma once

#include "Torvel/Discovery/CoworkPresenceHost.h"
#include "TorvelCore/Discovery/CoworkVMPresence.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace torvel {

// The one placeholder card that stands for a running Cowork VM while no Cowork task card exists,
// and the background check that keeps it current. Lives on the main thread.
class CoworkPresenceCard final : public QObject {
public:
    CoworkPresenceCard(CoworkPresenceHost& host, std::shared_ptr<const CoworkVMProbe> probe, QObject* parent = nullptr);
    ~CoworkPresenceCard() override;

    // Shows, refreshes or removes the placeholder for what a scan or check found.
    void integrateCoworkPresence(const std::optional<DiscoveredSession>& presence);
    // Starts one background check unless one runs; with Cowork off removes the placeholder at once.
    void refreshCoworkPresence();
    void cancel();

    bool isChecking() const { return coworkPresenceWalkTask != nullptr; }
    std::uint64_t generation() const { return coworkPresenceWalkGeneration; }

private:
    CoworkPresenceHost& host;
    std::shared_ptr<const CoworkVMProbe> probe;
    // The running check's cancel flag; at most one.
    std::shared_ptr<std::atomic<bool>> coworkPresenceWalkTask;
    std::uint64_t coworkPresenceWalkGeneration = 0;
};

} // namespace torvel
