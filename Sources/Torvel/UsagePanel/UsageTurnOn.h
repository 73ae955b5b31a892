#pragma once

#include "Torvel/UsagePanel/UsageInteractionCoordinator.h"
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeConsent.h"

#include <QObject>

#include <functional>
#include <optional>

namespace torvel {

class Discovery;

// The header's offer to turn usage readings on: every usage popover lets go, the consent runs off
// the main thread, then the discovery watcher restarts (so it watches the bridge's cache folder)
// and, when the consent failed, the settings open on the Usage page. A press while one runs is
// ignored. Main thread only.
class UsageTurnOn : public QObject {
    Q_OBJECT

public:
    struct Host {
        // Runs the consent with consent given and hands its failure back on the main thread.
        std::function<void(std::function<void(std::optional<UsageBridgeConsent::Failure>)> done)> consent;
        std::function<void()> restartProjectsWatcher;
        std::function<void()> openUsageSettings;
    };

    explicit UsageTurnOn(Host host, QObject* parent = nullptr);

    // Restarts `discovery`'s folder watch while `owner`, the object it lives as long as, stands.
    static Host liveHost(Discovery& discovery, QObject& owner);

    void press(UsageInteractionCoordinator& interaction);
    bool running() const { return inFlight; }

private:
    Host host;
    bool inFlight = false;
};

} // namespace torvel
