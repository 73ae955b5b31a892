#pragma once

#include "Torvel/Usage/Bridge/UsageBridgeConsentQueue.h"
#include "Torvel/Usage/Bridge/UsageBridgeOfferState.h"
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeConsent.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace torvel {

// The What's New offer to show Claude usage in Claude Code's status line. Main thread only.
class UsageBridgeOfferModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isOffered READ isOffered NOTIFY stateChanged)
    Q_PROPERTY(bool isOn READ isOn NOTIFY stateChanged)
    Q_PROPERTY(bool addsStatusLine READ addsStatusLine NOTIFY stateChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)

public:
    // What the offer reads and does on this computer; the apply and the reads touch files.
    struct Host {
        std::function<bool()> claudeHooksEnabled;
        std::function<bool()> addsStatusLine;
        // Runs the consent off the main thread and hands its outcome back on it.
        std::function<void(bool on, std::function<void(UsageBridgeConsentQueue::Outcome)> done)> apply;
    };

    // Offered when `offers` and the user has neither the bridge on nor answered the offer, with
    // Claude Code's hooks on.
    UsageBridgeOfferModel(std::shared_ptr<UserDefaults> defaults, bool offers, std::function<void()> rearm, Host host,
                          QObject* parent = nullptr);

    static Host liveHost();

    const std::optional<UsageBridgeOfferState>& state() const { return current; }
    const std::shared_ptr<UserDefaults>& defaults() const { return store; }

    bool isOffered() const { return current.has_value(); }
    bool isOn() const { return current && current->enabled; }
    bool addsStatusLine() const { return current && current->addsStatusLine; }
    QString failureText() const;
    bool busy() const { return current && current->busy; }

    Q_INVOKABLE void turnOn();
    // The user turned the offer down: it is answered and goes away.
    Q_INVOKABLE void decline();

Q_SIGNALS:
    void stateChanged();

private:
    std::shared_ptr<UserDefaults> store;
    std::function<void()> rearm;
    Host host;
    std::optional<UsageBridgeOfferState> current;
};

} // namespace torvel
