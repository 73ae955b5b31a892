#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

namespace torvel {

// One other state of a count over D-Bus, (sx): its word and how many cards are in it.
struct IntentStateCount {
    QString word;
    qlonglong count = 0;
};

QDBusArgument& operator<<(QDBusArgument& argument, const IntentStateCount& value);
const QDBusArgument& operator>>(const QDBusArgument& argument, IntentStateCount& value);

// Once per process, before the types cross the bus: (sx), a(sx) and aa{sv}.
void registerIntentBusTypes();

} // namespace torvel

Q_DECLARE_METATYPE(torvel::IntentStateCount)
