/*
 * Turns the labels into standard strings, hands them to the menu builder and passes its two
 * callbacks on as signals.
 */
#include "Torvel/Card/Views/ReminderDayMenu.h"

#include "Torvel/Menus/ReminderMenuBuilder.h"

#include <QPointer>

#include <string>
#include <vector>

namespace torvel {

void ReminderDayMenu::pop(const QStringList& labels, int chosenIndex) {
    std::vector<std::string> days;
    for (const QString& label : labels) days.push_back(label.toStdString());
    // Each callback checks this weak pointer first, so a menu that outlives the object emits
    // nothing.
    QPointer<ReminderDayMenu> self(this);
    ReminderMenuBuilder::popDays(
        days, chosenIndex,
        [self](int index) {
            if (self) Q_EMIT self->chosen(index);
        },
        [self] {
            if (self) Q_EMIT self->closed();
        });
}

} // namespace torvel
