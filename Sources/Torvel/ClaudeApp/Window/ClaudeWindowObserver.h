#pragma once

#include "TorvelCore/ClaudeWindow/ClaudeWindowAccessibility.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowAppFacts.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowGate.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowProbe.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowReport.h"
#include "TorvelCore/Support/SerialQueue.h"
#include "TorvelCore/Support/Time.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace torvel {

// Watches the Claude app's windows while there is a desktop chat worth watching: polls every two
// seconds through the window probe on its own queue, hands each report to the store, and keeps the
// fail-safe's hold until another chat starts answering, the Claude process changes or the gate
// closes. Without a queue (the tests' inline mode) every probe call runs at once and no timer is
// armed. Main thread only.
class ClaudeWindowObserver final : public QObject {
public:
    static constexpr int pollIntervalMilliseconds = 2000;

    struct Services {
        std::function<ClaudeWindowAppFacts()> appFacts;
        std::function<void(const ClaudeWindowReport& report)> deliver;
        std::function<void(const std::string& line)> log;
        // Every trust reading, for the Accessibility hint.
        std::function<void(bool trusted)> trustSeen;
        std::function<bool()> isTrusted;
    };

    // The hold kept after a trip.
    struct FailSafe {
        std::optional<ProcessIdentity> claudeProcess;
        std::optional<std::string> blamed;
        std::set<std::string> answering;
    };

    ClaudeWindowObserver(std::shared_ptr<ClaudeWindowProbe> probe, std::shared_ptr<ClaudeWindowAccessibility> ax,
                         std::unique_ptr<SerialQueue> queue, Services services, QObject* parent = nullptr);
    ~ClaudeWindowObserver() override;

    // The store's heartbeat: attaches, polls or stands down.
    void reconcile(TimePoint now);
    // The timer's tick; skipped while the previous poll is still out.
    void poll(TimePoint now);
    // At quit: stops polling and gives the tree back, after any poll in flight.
    void shutdown();

    bool isPolling() const { return polling; }
    int pending() const { return pendingPolls; }
    const std::optional<FailSafe>& failSafe() const { return hold; }
    bool hasTimer() const { return pollTimer != nullptr; }

private:
    void step(TimePoint now, bool fromTimer);
    ClaudeWindowGate gate(const ClaudeWindowAppFacts& facts);
    bool anotherChatStarted(const ClaudeWindowAppFacts& facts);
    void startPolling();
    void stopPolling();
    void dispatch(const ClaudeWindowGate& gate, TimePoint now);
    void finish(const ClaudeWindowGate& gate, const ClaudeWindowReport& report, const std::optional<std::string>& blamed);
    void rearm();

    std::shared_ptr<ClaudeWindowProbe> probe;
    std::shared_ptr<ClaudeWindowAccessibility> ax;
    std::unique_ptr<SerialQueue> queue;
    Services services;
    bool polling = false;
    int pendingPolls = 0;
    std::optional<FailSafe> hold;
    bool loggedUntrusted = false;
    bool stopped = false;
    std::unique_ptr<QTimer> pollTimer;
};

} // namespace torvel
