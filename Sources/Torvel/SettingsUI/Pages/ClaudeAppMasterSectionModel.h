#pragma once

#include "TorvelCore/Installer/InstallerHost.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace torvel {

class ClaudechatAccessibilityHintModel;
class L10n;

// The Agents page's Claude desktop app section: one switch that follows the app's chats and
// Cowork tasks, or "Not detected" when the app is not installed. Only the user's toggle writes
// the two switches; showing or re-reading the section never does.
class ClaudeAppMasterSectionModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool exists READ exists NOTIFY stateChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY stateChanged)
    // The app is there and followed, but may not follow the app's windows yet.
    Q_PROPERTY(bool hintShown READ hintShown NOTIFY stateChanged)

public:
    struct Services {
        L10n* l10n = nullptr;
        // The installer's view of this machine, the settings store and whether the app is there.
        std::function<InstallerHost()> host;
        // The shared trust hint; none shows no hint.
        ClaudechatAccessibilityHintModel* hint = nullptr;

        static Services production();
    };

    explicit ClaudeAppMasterSectionModel(Services services, QObject* parent = nullptr);

    bool exists() const { return installed; }
    bool enabled() const { return following; }
    bool hintShown() const;
    // Each time the section comes into view: whether the app is there and what is stored.
    Q_INVOKABLE void appear();
    // The user's switch: stores both the chats and the Cowork switch.
    Q_INVOKABLE void toggle(bool enabled);
    // The hint's button.
    Q_INVOKABLE void requestAccess();

    Q_INVOKABLE QString text(const QString& key, const QString& language = QString()) const;

Q_SIGNALS:
    void stateChanged();

private:
    // Whether the Claude desktop app is installed, as either of its sources sees it.
    bool claudeAppExists(const InstallerHost& host) const;

    Services services;
    bool installed = false;
    bool following = false;
};

} // namespace torvel
