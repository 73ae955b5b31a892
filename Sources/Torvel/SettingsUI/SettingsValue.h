#pragma once

#include "Torvel/SettingsUI/UserSettings.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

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
    // A picker's {value, label} options, and the one the key holds (-1 for none). The option is
    // told here, not looked up by the picker: a picker's own lookup runs while its options and
    // roles are still arriving and then stays empty.
    Q_PROPERTY(QVariantList choices READ choices WRITE setChoices NOTIFY choicesChanged)
    Q_PROPERTY(int choiceIndex READ choiceIndex NOTIFY choiceIndexChanged)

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

    QVariantList choices() const { return options; }
    void setChoices(const QVariantList& choices);
    int choiceIndex() const;
    // Stores the option's value; a whole number stays one in the store.
    Q_INVOKABLE void choose(int index);

Q_SIGNALS:
    void settingsChanged();
    void keyChanged();
    void valueChanged();
    void choicesChanged();
    void choiceIndexChanged();

private:
    void follow();

    QPointer<UserSettings> store;
    QString name;
    QMetaObject::Connection following;
    QVariantList options;
};

} // namespace torvel
