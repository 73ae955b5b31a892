#pragma once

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
    // Usage meters on, Claude Code on, the bridge off and the invitation not yet dealt with.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)

public:
    using OpenUsageSettings = std::function<void()>;

    UsageBridgeOfferRowModel(std::shared_ptr<UserDefaults> defaults, OpenUsageSettings openUsageSettings,
                             QObject* parent = nullptr);

    // Asks the settings for the Usage page and opens or raises their window.
    static OpenUsageSettings liveOpenUsageSettings();

    bool shown() const;

    Q_INVOKABLE void turnOn();
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<UserDefaults> defaults;
    OpenUsageSettings openUsageSettings;
    std::vector<UserDefaults::Observation> observations;
};

} // namespace torvel
