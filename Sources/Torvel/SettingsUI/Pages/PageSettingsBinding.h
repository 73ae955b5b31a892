#pragma once

#include "Torvel/SettingsUI/UserSettings.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <string_view>

namespace torvel {

class L10n;

// What a settings page model needs of the window: the one settings object its keys are bound
// through and the language its texts follow. `changed` runs on the model's thread whenever one of
// `keys` or the language changes.
class PageSettingsBinding {
public:
    PageSettingsBinding(QObject* model, QStringList keys, std::function<void()> changed);

    UserSettings* settings() const { return store.data(); }
    // Follows the new settings object's keys from now on; a null one reads nothing.
    void setSettings(UserSettings* settings);
    void setL10n(L10n* l10n);

    UserDefaults* defaults() const { return store ? store->defaults().get() : nullptr; }
    std::string text(std::string_view key) const;
    QString qText(std::string_view key) const { return QString::fromStdString(text(key)); }

private:
    QObject* model;
    QStringList keys;
    std::function<void()> changed;
    QPointer<UserSettings> store;
    QPointer<L10n> l10n;
    QMetaObject::Connection following;
    QMetaObject::Connection language;
};

} // namespace torvel
