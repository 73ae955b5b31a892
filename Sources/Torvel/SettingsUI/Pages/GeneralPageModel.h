#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

namespace torvel {

class L10n;
class UsageStatistics;

// The General page beyond plain binding: the app's language, launching at login and, in a build
// that can send them, the usage statistics switch.
class GeneralPageModel : public QObject {
    Q_OBJECT
    // {value, label} per choice; only "System" is translated, each language is named in itself.
    Q_PROPERTY(QVariantList languageOptions READ languageOptions NOTIFY languageChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    // The option the picker shows, told here: the picker's own lookup runs before its options arrive.
    Q_PROPERTY(int languageIndex READ languageIndex NOTIFY languageChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged)
    // A build without a statistics service has no privacy section: there is nothing to switch off.
    Q_PROPERTY(bool showsPrivacySection READ showsPrivacySection CONSTANT)
    Q_PROPERTY(bool sharesUsageStatistics READ sharesUsageStatistics WRITE setSharesUsageStatistics NOTIFY
                   sharesUsageStatisticsChanged)

public:
    struct Services {
        L10n* l10n = nullptr;
        // Whether the app's autostart entry is in force, and the write that adds or removes it.
        std::function<bool()> launchesAtLogin;
        std::function<void(bool enabled)> setLaunchesAtLogin;
        UsageStatistics* usageStatistics = nullptr;
    };

    explicit GeneralPageModel(Services services, QObject* parent = nullptr);

    QVariantList languageOptions() const;
    QString language() const;
    int languageIndex() const;
    void setLanguage(const QString& language);
    bool launchAtLogin() const { return launches; }
    // Shows what the system holds after the write, which a failed write leaves as it was.
    void setLaunchAtLogin(bool enabled);
    bool showsPrivacySection() const;
    bool sharesUsageStatistics() const;
    void setSharesUsageStatistics(bool enabled);

    // `language` is the view's language: passing it makes a bound label redraw when it changes.
    Q_INVOKABLE QString text(const QString& key, const QString& language = QString()) const;

Q_SIGNALS:
    void languageChanged();
    void launchAtLoginChanged();
    void sharesUsageStatisticsChanged();

private:
    Services services;
    bool launches = false;
};

} // namespace torvel
