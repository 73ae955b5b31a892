#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

namespace torvel {

class L10n;

// The General page beyond plain binding: the app's language and launching at login.
class GeneralPageModel : public QObject {
    Q_OBJECT
    // {value, label} per choice; only "System" is translated, each language is named in itself.
    Q_PROPERTY(QVariantList languageOptions READ languageOptions NOTIFY languageChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged)

public:
    struct Services {
        L10n* l10n = nullptr;
        // Whether the app's autostart entry is in force, and the write that adds or removes it.
        std::function<bool()> launchesAtLogin;
        std::function<void(bool enabled)> setLaunchesAtLogin;
    };

    explicit GeneralPageModel(Services services, QObject* parent = nullptr);

    QVariantList languageOptions() const;
    QString language() const;
    void setLanguage(const QString& language);
    bool launchAtLogin() const { return launches; }
    // Shows what the system holds after the write, which a failed write leaves as it was.
    void setLaunchAtLogin(bool enabled);

    // `language` is the view's language: passing it makes a bound label redraw when it changes.
    Q_INVOKABLE QString text(const QString& key, const QString& language = QString()) const;

Q_SIGNALS:
    void languageChanged();
    void launchAtLoginChanged();

private:
    Services services;
    bool launches = false;
};

} // namespace torvel
