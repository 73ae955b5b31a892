#pragma once

#include "Torvel/SettingsUI/Pages/PageSettingsBinding.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace torvel {

class L10n;
class QuietState;

// The Notifications page: how the app gets the user's attention and when it stays quiet. The
// page stores settings and asks the quiet state to look again; its rows bind the rest by key.
class NotificationsPageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(torvel::UserSettings* settings READ settings WRITE setSettings NOTIFY changed)
    Q_PROPERTY(QVariantList completionChoices READ completionChoices NOTIFY changed)
    Q_PROPERTY(QString completionStyle READ completionStyle NOTIFY completionStyleChanged)
    Q_PROPERTY(int completionIndex READ completionIndex NOTIFY completionStyleChanged)
    Q_PROPERTY(QVariantList reminderChoices READ reminderChoices NOTIFY changed)
    Q_PROPERTY(bool reminderOn READ reminderOn NOTIFY changed)
    Q_PROPERTY(bool quietHoursShown READ quietHoursShown NOTIFY changed)
    Q_PROPERTY(QVariantMap quietWindow READ quietWindow NOTIFY changed)
    Q_PROPERTY(bool focusNoteShown READ focusNoteShown NOTIFY quietChanged)
    Q_PROPERTY(QString quietNowLine READ quietNowLine NOTIFY quietChanged)

public:
    NotificationsPageModel(L10n* l10n, QuietState* quiet, QObject* parent = nullptr);

    UserSettings* settings() const { return binding.settings(); }
    void setSettings(UserSettings* settings) { binding.setSettings(settings); }

    // {value, label}: "expand", "glance", "off".
    QVariantList completionChoices() const;
    // Read once, when the page is made; afterwards it follows the picker only.
    QString completionStyle() const { return style; }
    // Its place among the choices, for the picker.
    int completionIndex() const;
    Q_INVOKABLE void chooseCompletionStyle(const QString& style);

    // {value, label} in minutes; 0 is off.
    QVariantList reminderChoices() const;
    bool reminderOn() const;
    bool quietHoursShown() const;
    bool focusNoteShown() const;
    // "Quiet right now — …" while a reason holds, else empty.
    QString quietNowLine() const;

    // Each time the page comes into view.
    Q_INVOKABLE void appear();
    // A mute switch stores its value and asks the quiet state to look again.
    Q_INVOKABLE void setMuteSwitch(const QString& key, bool on);
    // The time pickers over "quietHoursStart" and "quietHoursEnd", stored in minutes since
    // midnight: the key with "Hour" or "Minute" appended gives that part.
    QVariantMap quietWindow() const;
    Q_INVOKABLE void setTime(const QString& key, int hour, int minute);

    // `language` only makes a bound label redraw when the language changes.
    Q_INVOKABLE QString text(const QString& key, const QString& language = QString()) const;

Q_SIGNALS:
    void changed();
    void completionStyleChanged();
    void quietChanged();

private:
    PageSettingsBinding binding;
    QPointer<QuietState> quiet;
    QString style;
};

} // namespace torvel
