/*
 * Holds the offer as one optional state: none means nothing is offered, and the constructor fills
 * it only when the offer is due. turnOn marks it busy, sends the consent through the host and
 * replaces the state when the outcome arrives; decline records the answer and clears it. Each
 * later change emits stateChanged, on which the properties depend.
 */
#include "Torvel/Usage/Bridge/UsageBridgeOfferModel.h"

#include "Torvel/Installer/HookInstaller.h"
#include "Torvel/L10n/L10n.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+StatusLine.h"

#include <QCoreApplication>
#include <QPointer>

namespace torvel {

UsageBridgeOfferModel::UsageBridgeOfferModel(std::shared_ptr<UserDefaults> defaults, bool offers,
                                             std::function<void()> rearm, Host host, QObject* parent)
    : QObject(parent), store(std::move(defaults)), rearm(std::move(rearm)), host(std::move(host)) {
    // The parameter was moved from above, so the member is used. The hooks are looked up only when
    // both stored flags are false.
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
    host.apply = [](bool on, std::function<void(UsageBridgeConsentQueue::Outcome)> done) {
        UsageBridgeConsentQueue::shared().consent(on, QCoreApplication::instance(), std::move(done));
    };
    return host;
}

QString UsageBridgeOfferModel::failureText() const {
    if (!current || !current->failure) return {};
    return QString::fromStdString(L10n::shared()[UsageBridgeConsent::sentenceKey(*current->failure)]);
}

void UsageBridgeOfferModel::turnOn() {
    if (!current || current->busy) return;
    // Set before the apply starts: until the outcome lands, a second turnOn or a decline returns
    // at once, so the state cannot vanish in between.
    current->busy = true;
    Q_EMIT stateChanged();
    QPointer<UsageBridgeOfferModel> self(this);
    host.apply(true, [self](UsageBridgeConsentQueue::Outcome outcome) {
        // The model may be destroyed while the consent runs; its outcome is then dropped.
        if (!self) return;
        if (self->rearm) self->rearm();
        // The stored setting decides, not the request. If the apply failed and the setting is
        // still off, the offer stays with its failure text and, no longer busy, can be tried
        // again.
        self->current = UsageBridgeOfferState{self->store->boolForKey(UsageBridgeConsent::enabledKey),
                                              outcome.addsStatusLine, outcome.failure, false};
        Q_EMIT self->stateChanged();
    });
}

void UsageBridgeOfferModel::decline() {
    if (!current || current->busy) return;
    // Stored so that a later model over the same defaults makes no offer.
    store->set(true, UsageBridgeConsent::offerAnsweredKey);
    current.reset();
    Q_EMIT stateChanged();
}

} // namespace torvel
