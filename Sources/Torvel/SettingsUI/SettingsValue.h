#pragma once

#include "Torvel/SettingsUI/UserSettings.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace torvel {


// One user-default key bound in a view: `value` follows the store and writing it stores it, so
// every view bound to the same key sees the change at once.
class SettingsValue : public QObject {
    Q_OBJECT
    Q_PROPERTY(torvel::UserSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)
    // False for a setting this computer has nothing behind: its row is greyed and shown off.
    Q_PROPERTY(bool hasSource READ hasSource NOTIFY keyChanged)

public:
    explicit SettingsValue(QObject* parent = nullptr);

    UserSettings* settings() const { return store.data(); }
    void setSettings(UserSettings* settings);
    QString key() const { return name; }
    void setKey(const QString& key);
    QVariant value() const;
    bool hasSource() const;
    void setValue(const QVariant& value);
    // A whole number stays one in the store, where a number from QML would arrive as a double.
    Q_INVOKABLE void setInteger(qlonglong value);

Q_SIGNALS:
    void settingsChanged();
    void keyChanged();
    void valueChanged();

private:
    void follow();

    QPointer<UserSettings> store;
    QString name;
    QMetaObject::Connection following;
};

} // namespace torvel
