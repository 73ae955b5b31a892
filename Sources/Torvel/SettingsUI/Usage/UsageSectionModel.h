#pragma once

#include "Torvel/SettingsUI/Usage/UsageBridgeRowModel.h"
#include "Torvel/SettingsUI/Usage/UsageSettingsStore.h"
#include "Torvel/SettingsUI/UserSettings.h"
#include "Torvel/Usage/Bridge/UsageBridgeConsentQueue.h"
#include "TorvelCore/AccountUsage/Display/UsageTimeContext.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

class L10n;
class SettingsNavigation;

// The Usage page of the settings and its section: the meters' switches and what turning them off
// abandons, the usage bridge's switch through the one consent queue with its consequences, the
// accounts the store has a meter for and the environments found on this computer. It also tells
// the store while the page is on screen. Main thread.
class UsageSectionModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(torvel::UserSettings* settings READ settings WRITE setSettings NOTIFY changed)
    Q_PROPERTY(bool claudeCodeEnabled READ claudeCodeEnabled NOTIFY changed)
    Q_PROPERTY(bool bridgeEnabled READ bridgeEnabled NOTIFY changed)
    // A consent of this switch is running: the switch waits for it.
    Q_PROPERTY(bool bridgeBusy READ bridgeBusy NOTIFY changed)
    Q_PROPERTY(bool metersOn READ metersOn NOTIFY changed)
    Q_PROPERTY(QString statusLineNote READ statusLineNote NOTIFY changed)
    Q_PROPERTY(QString bridgeFailureText READ bridgeFailureText NOTIFY changed)
    // Shown while there is no Claude meter: why there is none.
    Q_PROPERTY(QString noClaudeAccountsNote READ noClaudeAccountsNote NOTIFY changed)
    // {key, label, tier, provider, rows} per account, in the store's order; `rows` are the
    // account's rows (UsageAccountRowsValues) as of the store's clock.
    Q_PROPERTY(QVariantList claudeAccounts READ claudeAccounts NOTIFY changed)
    Q_PROPERTY(QVariantList codexAccounts READ codexAccounts NOTIFY changed)
    // {dir, name, value} per environment.
    Q_PROPERTY(QVariantList environmentLines READ environmentLines NOTIFY changed)

public:
    struct Services {
        std::shared_ptr<UserDefaults> defaults;
        UsageSettingsStore store;
        UsageBridgeConsentQueue* queue = nullptr;
        L10n* l10n = nullptr;
        // Deep links to the usage section land here.
        SettingsNavigation* navigation = nullptr;
        // How reset times are written; the user's locale and zone by default.
        std::function<UsageTimeContext()> timeContext = {};
    };

    explicit UsageSectionModel(Services services, QObject* parent = nullptr);

    UserSettings* settings() const { return userSettings.data(); }
    void setSettings(UserSettings* settings);

    bool claudeCodeEnabled() const { return bridgeRow.claudeCodeEnabled(); }
    bool bridgeEnabled() const;
    bool bridgeBusy() const { return consentRunning; }
    bool metersOn() const;
    QString statusLineNote() const;
    QString bridgeFailureText() const;
    QString noClaudeAccountsNote() const;
    QVariantList claudeAccounts() const;
    QVariantList codexAccounts() const;
    QVariantList environmentLines() const;

    const std::optional<UsageBridgeConsent::Failure>& bridgeFailure() const { return failure; }

    Q_INVOKABLE QString text(const QString& key, const QString& language = QString()) const;
    // The bridge switch: the consent runs on the queue; the switch shows the stored answer.
    Q_INVOKABLE void setBridgeConsent(bool on);
    // The section's first switch came on screen.
    Q_INVOKABLE void sectionAppeared();
    // The page came on or left the screen: the store keeps its limits timer while it shows.
    Q_INVOKABLE void pageAppeared();
    Q_INVOKABLE void pageDisappeared();

Q_SIGNALS:
    void changed();
    // A deep link asked for the usage section, the page's first.
    void scrollToUsage();

private:
    void answerTheRequestedAnchor();
    void settingChanged(const QString& key);
    void refreshMissingStatusLineDirs();
    void restartWatcherIfStore();
    QVariantList accountRows(MeterProvider provider) const;
    std::string localized(std::string_view key) const;

    Services services;
    UsageBridgeRowModel bridgeRow;
    QPointer<UserSettings> userSettings;
    bool consentRunning = false;
    std::optional<UsageBridgeConsent::Failure> failure;
    bool missingStatusLine = false;
    bool lastMetersOn = true;
    bool lastRefreshIdle = true;
    // Whether a Claude Code session has a card, as last read.
    bool claudeSessionsFound = false;
    bool onScreen = false;
};

} // namespace torvel
