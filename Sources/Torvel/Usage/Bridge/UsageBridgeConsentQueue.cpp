/*
 * Runs status line edits and checks as jobs on one serial queue, each built from an Installer's
 * two functions and handed to submit with the callback for its result. A job carries its own copy
 * of the installer and calls it when it runs, so it sees the host and live folders of that moment
 * rather than those at submission.
 */
#include "Torvel/Usage/Bridge/UsageBridgeConsentQueue.h"

#include "Torvel/Installer/HookInstaller.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Installer/ConfigInstaller+StatusLine.h"

namespace torvel {

UsageBridgeConsentQueue::UsageBridgeConsentQueue(Installer installer) : installer(std::move(installer)) {}

UsageBridgeConsentQueue& UsageBridgeConsentQueue::shared() {
    static UsageBridgeConsentQueue queue(Installer{&HookInstaller::appHost, &ClaudeConfigPaths::allLiveConfigDirs});
    return queue;
}

void UsageBridgeConsentQueue::consent(bool on, QObject* context, std::function<void(Outcome)> done) {
    submit<Outcome>(
        context,
        [installer = installer, on] {
            // The setting is read back and the folders are listed again after the apply, so the
            // outcome shows what was really left behind. A failed switch-on can thus report
            // enabled as false although `on` was true.
            const InstallerHost host = installer.host();
            const std::optional<UsageBridgeConsent::Failure> failure = UsageBridgeConsent::apply(on, host, installer.liveDirs());
            return Outcome{failure, host.defaults->boolForKey(UsageBridgeConsent::enabledKey),
                           !ConfigInstaller::dirsWithoutStatusLine(installer.liveDirs(), host).empty()};
        },
        std::move(done));
}

void UsageBridgeConsentQueue::chainNewStatusLineDirs(QObject* context,
                                                     std::function<void(std::vector<StatusLineInstallFailure>)> done) {
    submit<std::vector<StatusLineInstallFailure>>(
        context,
        [installer = installer] { return ConfigInstaller::chainNewStatusLineDirs(installer.liveDirs(), installer.host()); },
        std::move(done));
}

void UsageBridgeConsentQueue::dirsWithoutStatusLine(QObject* context, std::function<void(std::vector<std::string>)> done) {
    submit<std::vector<std::string>>(
        context,
        [installer = installer] { return ConfigInstaller::dirsWithoutStatusLine(installer.liveDirs(), installer.host()); },
        std::move(done));
}

void UsageBridgeConsentQueue::waitUntilIdle() {
    // On a serial queue an empty synchronous job returns only once the jobs ahead of it are done.
    queue.sync([] {});
}

} // namespace torvel
