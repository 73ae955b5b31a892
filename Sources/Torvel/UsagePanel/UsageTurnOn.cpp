/*
 * Runs one turn-on at a time: `press` closes the popovers, starts the consent and, in its answer,
 * restarts the watcher and opens the settings on failure. The effects are functions in `Host`,
 * which `liveHost` fills with the app's real objects.
 */
#include "Torvel/UsagePanel/UsageTurnOn.h"

#include "Torvel/Discovery/Discovery.h"
#include "Torvel/SettingsUI/SettingsNavigation.h"
#include "Torvel/SettingsUI/SettingsWindowController.h"
#include "Torvel/Usage/Bridge/UsageBridgeConsentQueue.h"

#include <QCoreApplication>
#include <QPointer>

namespace torvel {

UsageTurnOn::UsageTurnOn(Host host, QObject* parent) : QObject(parent), host(std::move(host)) {}

UsageTurnOn::Host UsageTurnOn::liveHost(Discovery& discovery, QObject& owner) {
    QPointer<QObject> guarded(&owner);
    Host host;
    // The one queue every edit of the bridge goes through; its answer comes back to the app's thread.
    host.consent = [](std::function<void(std::optional<UsageBridgeConsent::Failure>)> done) {
        // The application object is passed as the receiver, so the answer does not depend on the
        // view that asked.
        UsageBridgeConsentQueue::shared().consent(true, QCoreApplication::instance(),
                                                  [done = std::move(done)](const UsageBridgeConsentQueue::Outcome& outcome) {
                                                      done(outcome.failure);
                                                  });
    };
    host.restartProjectsWatcher = [guarded, &discovery] {
        // `discovery` is held by plain reference, so the weak pointer to its owner must be tested
        // before it is touched.
        if (!guarded) return;
        discovery.service.tearDownProjectsWatcher();
        discovery.service.startProjectsWatcher();
    };
    host.openUsageSettings = [] {
        SettingsNavigation::shared().setRequestedAnchor(std::nullopt);
        SettingsNavigation::shared().setRequestedPage(SettingsPage::usage);
        if (SettingsWindowController::shared().show) SettingsWindowController::shared().show();
    };
    return host;
}

void UsageTurnOn::press(UsageInteractionCoordinator& interaction) {
    if (inFlight) return;
    interaction.releaseAll();
    // Set before the consent starts, so an answer given straight away still leaves the flag false.
    inFlight = true;
    // The callback takes copies of the host's functions because `host` dies with this object; only
    // the flag needs the object itself.
    QPointer<UsageTurnOn> self(this);
    // The turn-on finishes even when the view that started it is gone.
    host.consent([self, restart = host.restartProjectsWatcher,
                  openSettings = host.openUsageSettings](std::optional<UsageBridgeConsent::Failure> failure) {
        if (self) self->inFlight = false;
        if (restart) restart();
        if (failure && openSettings) openSettings();
    });
}

} // namespace torvel
