/*
 * Ties one key of the settings object to a view, with an optional list of choices over it. The
 * store and the key may be set in either order, and each change of one moves the subscription.
 * Until both are there, reads give an invalid value and writes are dropped.
 */
#include "Torvel/SettingsUI/SettingsValue.h"

#include "Torvel/SettingsUI/LinuxWording.h"
#include "Torvel/SettingsUI/SettingsChoices.h"
#include "Torvel/SettingsUI/UserSettings.h"

#include <cmath>

namespace torvel {

SettingsValue::SettingsValue(QObject* parent) : QObject(parent) {
    // The index is derived from the value, so each change of value announces it too.
    connect(this, &SettingsValue::valueChanged, this, &SettingsValue::choiceIndexChanged);
}

void SettingsValue::setSettings(UserSettings* settings) {
    if (store == settings) return;
    store = settings;
    follow();
    Q_EMIT settingsChanged();
    Q_EMIT valueChanged();
}

void SettingsValue::setKey(const QString& key) {
    if (name == key) return;
    name = key;
    follow();
    Q_EMIT keyChanged();
    Q_EMIT valueChanged();
}

void SettingsValue::follow() {
    // Without this a second key would add a second connection and announce each change twice, and
    // a former store would still be heard.
    QObject::disconnect(following);
    if (!store || name.isEmpty()) return;
    store->watch(name);
    following = connect(store.data(), &UserSettings::valueChanged, this, [this](const QString& changed) {
        if (changed == name) Q_EMIT valueChanged();
    });
}

QVariant SettingsValue::value() const {
    // The invalid value matches no option, so choiceIndex gives -1.
    if (!store || name.isEmpty()) return {};
    return store->value(name);
}

bool SettingsValue::hasSource() const { return LinuxWording::hasSource(name.toStdString()); }

void SettingsValue::setValue(const QVariant& value) {
    if (store && !name.isEmpty()) store->setValue(name, value);
}

void SettingsValue::setInteger(qlonglong value) { setValue(QVariant(value)); }

void SettingsValue::setChoices(const QVariantList& choices) {
    if (options == choices) return;
    options = choices;
    Q_EMIT choicesChanged();
    Q_EMIT choiceIndexChanged();
}

int SettingsValue::choiceIndex() const { return SettingsChoices::indexOf(options, value()); }

void SettingsValue::choose(int index) {
    if (index < 0 || index >= options.size()) return;
    const QVariant chosen = options[index].toMap().value(QStringLiteral("value"));
    const double number = chosen.toDouble();
    // 12.0 is stored as the integer 12 and 1.5 unchanged; text stays text even when it reads as a
    // number.
    const bool whole = chosen.typeId() != QMetaType::QString && chosen.canConvert<double>() && std::isfinite(number) &&
                       std::trunc(number) == number;
    if (whole)
        setInteger(static_cast<qlonglong>(number));
    else
        setValue(chosen);
}

} // namespace torvel
