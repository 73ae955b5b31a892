#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// The time popover's day menu: opens the labels under the pointer, the chosen one checked, tells
// `chosen` which day was picked and `closed` once the menu has gone, picked or not.
class ReminderDayMenu : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ReminderDayMenu(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void pop(const QStringList& labels, int chosenIndex);

Q_SIGNALS:
    void chosen(int index);
    void closed();
};

} // namespace torvel
