/*
 * Carries an IntentStateCount over D-Bus as a structure. Both operators must keep the same field
 * order, word then count, or reading no longer matches writing. Registration runs once, however
 * often it is called, because it initializes a function-local static.
 */
#include "Torvel/AppIntents/IntentStateCount.h"

#include <QDBusMetaType>
#include <QVariantMap>

namespace torvel {

QDBusArgument& operator<<(QDBusArgument& argument, const IntentStateCount& value) {
    argument.beginStructure();
    argument << value.word << value.count;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, IntentStateCount& value) {
    argument.beginStructure();
    argument >> value.word >> value.count;
    argument.endStructure();
    return argument;
}

void registerIntentBusTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<IntentStateCount>();
        qDBusRegisterMetaType<QList<IntentStateCount>>();
        qDBusRegisterMetaType<QList<QVariantMap>>();
        return true;
    }();
    (void)registered;
}

} // namespace torvel
