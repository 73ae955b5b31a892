/*
 * Keeps a one-line offer in step with the stored settings and the account meters. Visibility is
 * worked out afresh on each call of shown(), with only the meters held here. Both buttons do no
 * more to the row than write the offer-done key; that key is among the observed ones, so the write
 * comes back as changed() and the view asks again.
 */
#include "Torvel/Usage/Bridge/UsageBridgeOfferRowModel.h"

#include "Torvel/SettingsUI/SettingsNavigation.h"
#include "Torvel/SettingsUI/SettingsWindowController.h"
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeConsent.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/UsagePicker/UsageBridgeOfferRowRule.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace torvel {

namespace {

constexpr std::string_view showUsageStatsKey = "showUsageStats";
// Claude Code's own agent switch.
constexpr std::string_view claudeEnabledKey = "cli_enabled_claude";

} // namespace

UsageBridgeOfferRowModel::UsageBridgeOfferRowModel(std::shared_ptr<UserDefaults> defaults,
                                                   OpenUsageSettings openUsageSettings, QObject* parent)
    : QObject(parent), defaults(std::move(defaults)), openUsageSettings(std::move(openUsageSettings)) {
    // Turns null when the model is destroyed, so a call still queued at that moment does nothing.
    // It is tested only inside the queued call, not in the observer.
    QPointer<UsageBridgeOfferRowModel> self(this);
    // A consent writes its keys on the consent queue's thread: the change is told on this one.
    for (std::string_view key : {showUsageStatsKey, UsageBridgeConsent::enabledKey, UsageBridgeConsent::offerDoneKey,
                                 claudeEnabledKey}) {
        // The new value is ignored, since shown() reads all the keys again.
        observations.push_back(this->defaults->observe(std::string(key), [self](const std::optional<UserDefaults::Value>&) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [self] { if (self) Q_EMIT self->changed(); }, Qt::QueuedConnection);
        }));
    }
}

UsageBridgeOfferRowModel::OpenUsageSettings UsageBridgeOfferRowModel::liveOpenUsageSettings() {
    return [] {
        SettingsNavigation& navigation = SettingsNavigation::shared();
        navigation.setRequestedAnchor(std::nullopt);
        navigation.setRequestedPage(SettingsPage::usage);
        // The page is requested before the window is shown. Without a show callback the request is
        // still recorded.
        if (const auto& show = SettingsWindowController::shared().show) show();
    };
}

bool UsageBridgeOfferRowModel::shown() const {
    InstallerHost host;
    host.defaults = defaults;
    // The flags are matched by position, so a swapped pair would still compile.
    const UsageBridgeOfferRowRule::Facts facts{defaults->boolForKey(showUsageStatsKey),
                                               defaults->boolForKey(UsageBridgeConsent::enabledKey),
                                               defaults->boolForKey(UsageBridgeConsent::offerDoneKey),
                                               ConfigInstaller::isEnabled("claude", host)};
    return UsageBridgeOfferRowRule::isShown(facts, accountMeters);
}

void UsageBridgeOfferRowModel::setAccountMeters(std::vector<AccountMeter> meters) {
    // Taken before the move below replaces the meters. When limits show both before and after, new
    // figures alone emit nothing.
    const bool showed = UsageBridgeOfferRowRule::claudeLimitsShow(accountMeters);
    accountMeters = std::move(meters);
    if (UsageBridgeOfferRowRule::claudeLimitsShow(accountMeters) != showed) Q_EMIT changed();
}

void UsageBridgeOfferRowModel::turnOn() {
    // Written before the settings open, so the offer counts as dealt with even if the user leaves
    // the bridge off there.
    defaults->set(true, UsageBridgeConsent::offerDoneKey);
    if (openUsageSettings) openUsageSettings();
}

void UsageBridgeOfferRowModel::dismiss() { defaults->set(true, UsageBridgeConsent::offerDoneKey); }

} // namespace torvel
