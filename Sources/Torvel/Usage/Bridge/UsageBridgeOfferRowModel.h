#pragma once

#include "TorvelCore/AccountUsage/Model/AccountMeter.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <QObject>

#include <functional>
#include <memory>

namespace torvel {

// The session list's one-line invitation to read Claude Code's limits through the usage bridge.
// It never turns the bridge on itself: "Turn on…" opens the Usage page, whose switch does. Either
// button marks the invitation dealt with. Main thread.
class UsageBridgeOfferRowModel : public QObject {
    Q_OBJECT
    // Usage meters on, Claude Code on, the bridge off, the invitation not yet dealt with, and no
    // Claude account showing its limits already.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)

public:
    using OpenUsageSettings = std::function<void()>;

    UsageBridgeOfferRowModel(std::shared_ptr<UserDefaults> defaults, OpenUsageSettings openUsageSettings,
                             QObject* parent = nullptr);

    // Asks the settings for the Usage page and opens or raises their window.
    static OpenUsageSettings liveOpenUsageSettings();

    bool shown() const;
    // The store's account meters, as they change.
    void setAccountMeters(std::vector<AccountMeter> meters);

    Q_INVOKABLE void turnOn();
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<UserDefaults> defaults;
    OpenUsageSettings openUsageSettings;
    std::vector<AccountMeter> accountMeters;
    std::vector<UserDefaults::Observation> observations;
};

} // namespace torvel
