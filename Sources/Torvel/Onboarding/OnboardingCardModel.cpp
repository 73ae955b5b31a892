#include "Torvel/Onboarding/OnboardingCardModel.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/LinuxWording.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QPointer>

namespace torvel {

namespace {

QString localized(std::string_view key) { return QString::fromStdString(L10n::shared()[key]); }

} // namespace

OnboardingCardModel::OnboardingCardModel(OnboardingInventory inventory, std::optional<OnboardingUsageBridge> usageBridge,
                                         Actions actions, AccessibilityAnnouncer& announcer, QObject* parent)
    : QObject(parent), shownInventory(std::move(inventory)), codexRow(shownInventory.codex()),
      usageRow(std::move(usageBridge)), actions(std::move(actions)), announcer(announcer) {}

QStringList OnboardingCardModel::agentNames() const {
    QStringList names;
    for (const OnboardingAgent& agent : shownInventory.connectedAgents()) names.push_back(QString::fromStdString(agent.name));
    return names;
}

bool OnboardingCardModel::codexIsConnected() const {
    return codexRow && codexRow->enabled && codexRow->connected && !error && !changingCodex;
}

QString OnboardingCardModel::codexCaption() const {
    return localized(changingCodex && !codexEnabled() ? "onboarding_connecting" : "onboarding_activate");
}

QString OnboardingCardModel::codexErrorText() const {
    if (!error) return {};
    return localized(*error == OnboardingCodexError::connect ? "onboarding_codex_error" : "onboarding_codex_disconnect_error");
}

QString OnboardingCardModel::codexTrustCaption() const {
    if (!codexIsConnected() || !actions.showsTrustCaption || !actions.showsTrustCaption()) return {};
    return localized("codex_hooks_trust_caption");
}

QString OnboardingCardModel::usageFailureText() const {
    if (!usageRow || !usageRow->failure) return {};
    return localized(*usageRow->failure == UsageBridgeConsent::Failure::unparseable ? "usage_bridge_failed"
                                                                                     : "usage_bridge_unwritable");
}

bool OnboardingCardModel::showsAutomationNote() const { return LinuxWording::showsAutomationNote; }

QString OnboardingCardModel::text(const QString& key) const { return localized(key.toStdString()); }

void OnboardingCardModel::setChangingCodex(bool changing) {
    const bool wasBusy = isBusy();
    changingCodex = changing;
    Q_EMIT codexChanged();
    if (wasBusy != isBusy()) Q_EMIT busyChanged();
}

void OnboardingCardModel::setCodexEnabled(bool on) {
    if (!codexRow || !codexRow->detected || changingCodex) return;
    error.reset();
    setChangingCodex(true);
    if (!codexRow->enabled) announcer.announce(localized("onboarding_connecting"), AccessibilityAnnouncer::Priority::assertive);
    QPointer<OnboardingCardModel> self(this);
    actions.updateCodex(on, [self, on](OnboardingCodexUpdate update) {
        if (self) self->finishCodexChange(update, on);
    });
}

void OnboardingCardModel::finishCodexChange(const OnboardingCodexUpdate& update, bool on) {
    codexRow = update.agent;
    if (!update.succeeded || update.agent.enabled != on) {
        error = on ? OnboardingCodexError::connect : OnboardingCodexError::disconnect;
    } else if (on && !update.agent.connected) {
        error = OnboardingCodexError::connect;
    }
    if (error) {
        setChangingCodex(false);
        announcer.announce(codexErrorText(), AccessibilityAnnouncer::Priority::assertive);
        return;
    }
    if (!on) {
        setChangingCodex(false);
        return;
    }
    // The switch stays busy until Codex's trust is known, so the trust step never flickers past.
    Q_EMIT codexChanged();
    QPointer<OnboardingCardModel> self(this);
    actions.settleTrust([self] {
        if (!self) return;
        self->setChangingCodex(false);
        if (self->codexIsConnected()) {
            self->announcer.announce(localized("onboarding_connected"), AccessibilityAnnouncer::Priority::assertive);
        }
    });
}

void OnboardingCardModel::setUsageBridgeEnabled(bool on) {
    if (!usageRow || changingUsageBridge) return;
    changingUsageBridge = true;
    Q_EMIT usageBridgeChanged();
    Q_EMIT busyChanged();
    QPointer<OnboardingCardModel> self(this);
    actions.applyUsageBridge(on, [self](OnboardingUsageBridge result) {
        if (!self) return;
        self->usageRow = result;
        self->changingUsageBridge = false;
        Q_EMIT self->usageBridgeChanged();
        if (!self->isBusy()) Q_EMIT self->busyChanged();
    });
}

void OnboardingCardModel::declineUsageBridge(const std::shared_ptr<UserDefaults>& defaults) {
    if (!usageRow || changingUsageBridge) return;
    defaults->set(true, UsageBridgeConsent::offerAnsweredKey);
    usageRow.reset();
    Q_EMIT usageBridgeChanged();
}

void OnboardingCardModel::declineUsageBridge() { declineUsageBridge(SettingsStore::defaults()); }

void OnboardingCardModel::done() {
    if (!isBusy() && actions.close) actions.close();
}

void OnboardingCardModel::openAgents() {
    if (isBusy()) return;
    if (actions.showAgents) actions.showAgents();
    if (actions.close) actions.close();
}

} // namespace torvel
