/*
 * Drives the offer to add the usage bridge to the status line. An offer is made at construction
 * only when the bridge is off, the offer is unanswered and the Claude hooks are on. turnOn hands
 * the installation to the host and rebuilds the state when it reports back, while decline records
 * the answer and withdraws the offer. An empty current means there is no offer, and each change of
 * it after construction emits stateChanged.
 */
#include "Torvel/Usage/UsageBridgeOfferModel.h"

#include "Torvel/Installer/HookInstaller.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/SettingsBackground.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+StatusLine.h"

#include <QCoreApplication>
#include <QPointer>

namespace torvel {

UsageBridgeOfferModel::UsageBridgeOfferModel(std::shared_ptr<UserDefaults> defaults, bool offers,
                                             std::function<void()> rearm, Host host, QObject* parent)
    : QObject(parent), store(std::move(defaults)), rearm(std::move(rearm)), host(std::move(host)) {
    // The parameter host was moved from in the initialiser list, so the member must be read
    // through this.
    const bool due = !store->boolForKey(UsageBridgeConsent::enabledKey) &&
                     !store->boolForKey(UsageBridgeConsent::offerAnsweredKey) && this->host.claudeHooksEnabled();
    if (offers && due) current = UsageBridgeOfferState{false, this->host.addsStatusLine(), std::nullopt, false};
}

UsageBridgeOfferModel::Host UsageBridgeOfferModel::liveHost() {
    Host host;
    host.claudeHooksEnabled = [] { return ConfigInstaller::hooksEnabled("claude", HookInstaller::appHost()); };
    host.addsStatusLine = [] {
        return !ConfigInstaller::dirsWithoutStatusLine(ClaudeConfigPaths::allLiveConfigDirs(), HookInstaller::appHost()).empty();
    };
    host.apply = [](bool on, std::function<void(std::optional<UsageBridgeConsent::Failure>)> done) {
        runInBackground<std::optional<UsageBridgeConsent::Failure>>(
            QCoreApplication::instance(),
            [on] {
                // Made inside the background job and borrowed by both callbacks below, so they are
                // valid only while this apply call runs.
                const InstallerHost installer = HookInstaller::appHost();
                return UsageBridgeConsent::apply(
                    on, installer.defaults, ClaudeConfigPaths::allLiveConfigDirs(),
                    [&installer](const std::vector<std::string>& dirs) {
                        return ConfigInstaller::installStatusLineBridge(dirs, installer);
                    },
                    [&installer](const std::vector<std::string>& dirs) {
                        return ConfigInstaller::uninstallStatusLineBridge(dirs, installer);
                    });
            },
            std::move(done));
    };
    return host;
}

QString UsageBridgeOfferModel::failureText() const {
    if (!current || !current->failure) return {};
    return QString::fromStdString(L10n::shared()[*current->failure == UsageBridgeConsent::Failure::unparseable
                                                     ? "usage_bridge_failed"
                                                     : "usage_bridge_unwritable"]);
}

void UsageBridgeOfferModel::turnOn() {
    // The busy flag blocks a second click and a decline until the running installation has
    // reported back.
    if (!current || current->busy) return;
    current->busy = true;
    Q_EMIT stateChanged();
    // The job can outlast this model, so its callback must check the pointer before it touches any
    // member.
    QPointer<UsageBridgeOfferModel> self(this);
    host.apply(true, [self](std::optional<UsageBridgeConsent::Failure> failure) {
        if (!self) return;
        // Runs after a failure too, and before the new state is announced.
        if (self->rearm) self->rearm();
        // The enabled flag is read back from the store instead of being assumed from the request,
        // so a failed attempt shows what was really saved. Clearing busy allows another try.
        self->current = UsageBridgeOfferState{self->store->boolForKey(UsageBridgeConsent::enabledKey), self->host.addsStatusLine(), failure,
                              false};
        Q_EMIT self->stateChanged();
    });
}

void UsageBridgeOfferModel::decline() {
    if (!current || current->busy) return;
    store->set(true, UsageBridgeConsent::offerAnsweredKey);
    current.reset();
    Q_EMIT stateChanged();
}

} // namespace torvel
