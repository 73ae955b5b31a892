#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <string>

namespace torvel {

// The user defaults as the settings views and their models see them: every read goes to the
// store, and a change of a key that anything has read is announced on this object's thread,
// whichever thread wrote it. Views bind a key through `SettingsValue`; page models call the
// members and listen to `valueChanged`.
class UserSettings : public QObject {
    Q_OBJECT

public:
    explicit UserSettings(std::shared_ptr<UserDefaults> defaults, QObject* parent = nullptr);

    // The key's effective value (stored, else registered), as bool, integer, double or text;
    // invalid when there is none or it is of another kind.
    Q_INVOKABLE QVariant value(const QString& key);
    Q_INVOKABLE bool boolValue(const QString& key);
    Q_INVOKABLE qint64 integerValue(const QString& key);
    Q_INVOKABLE double doubleValue(const QString& key);
    Q_INVOKABLE QString stringValue(const QString& key);
    // Stores a bool, integer, double or text; any other kind is refused and stores nothing.
    Q_INVOKABLE void setValue(const QString& key, const QVariant& value);
    Q_INVOKABLE void removeValue(const QString& key);

    // Makes sure changes of `key` are announced even before anything reads it.
    void watch(const QString& key);

    const std::shared_ptr<UserDefaults>& defaults() const { return store; }

    static QVariant qmlValue(const std::optional<UserDefaults::Value>& value);

Q_SIGNALS:
    void valueChanged(const QString& key);

private:
    void announce(const QString& key);

    std::shared_ptr<UserDefaults> store;
    std::map<std::string, UserDefaults::Observation, std::less<>> observations;
};

} // namespace torvel
