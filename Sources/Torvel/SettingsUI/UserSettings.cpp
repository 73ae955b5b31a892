#include "Torvel/SettingsUI/UserSettings.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

namespace torvel {

UserSettings::UserSettings(std::shared_ptr<UserDefaults> defaults, QObject* parent)
    : QObject(parent), store(std::move(defaults)) {}

QVariant UserSettings::qmlValue(const std::optional<UserDefaults::Value>& value) {
    if (!value) return {};
    if (const bool* flag = value->as<bool>()) return *flag;
    if (const std::int64_t* integer = value->as<std::int64_t>()) return static_cast<qlonglong>(*integer);
    if (const double* number = value->as<double>()) return *number;
    if (const std::string* text = value->as<std::string>()) return QString::fromStdString(*text);
    return {};
}

void UserSettings::watch(const QString& key) {
    const std::string name = key.toStdString();
    if (!store || observations.contains(name)) return;
    // The store calls observers on the writing thread; the views live on this object's thread.
    QPointer<UserSettings> self(this);
    observations.emplace(name, store->observe(name, [self, key](const std::optional<UserDefaults::Value>&) {
        if (!self) return;
        if (QThread::currentThread() == self->thread()) {
            self->announce(key);
            return;
        }
        QMetaObject::invokeMethod(self.data(), [self, key] { if (self) self->announce(key); }, Qt::QueuedConnection);
    }));
}

void UserSettings::announce(const QString& key) { Q_EMIT valueChanged(key); }

QVariant UserSettings::value(const QString& key) {
    watch(key);
    if (!store) return {};
    return qmlValue(store->objectForKey(key.toStdString()));
}

bool UserSettings::boolValue(const QString& key) {
    watch(key);
    return store && store->boolForKey(key.toStdString());
}

qint64 UserSettings::integerValue(const QString& key) {
    watch(key);
    return store ? store->integerForKey(key.toStdString()) : 0;
}

double UserSettings::doubleValue(const QString& key) {
    watch(key);
    return store ? store->doubleForKey(key.toStdString()) : 0;
}

QString UserSettings::stringValue(const QString& key) {
    watch(key);
    if (!store) return {};
    return QString::fromStdString(store->stringForKey(key.toStdString()).value_or(std::string()));
}

void UserSettings::setValue(const QString& key, const QVariant& value) {
    if (!store) return;
    watch(key);
    const std::string name = key.toStdString();
    switch (value.typeId()) {
    case QMetaType::Bool: store->set(value.toBool(), name); break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: store->set(static_cast<std::int64_t>(value.toLongLong()), name); break;
    case QMetaType::Double:
    case QMetaType::Float: store->set(value.toDouble(), name); break;
    case QMetaType::QString: store->set(value.toString().toStdString(), name); break;
    default: break;
    }
}

void UserSettings::removeValue(const QString& key) {
    if (!store) return;
    watch(key);
    store->removeObject(key.toStdString());
}

} // namespace torvel
