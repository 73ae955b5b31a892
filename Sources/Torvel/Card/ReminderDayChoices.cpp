#include "Torvel/Card/ReminderDayChoices.h"

#include "TorvelCore/Status/Done/ReminderTime.h"

namespace torvel::ReminderDayChoices {

QStringList labels(QDate today, const QLocale& locale, const QString& todayText, const QString& tomorrowText,
                   bool spoken) {
    QStringList out{todayText, tomorrowText};
    for (int offset = 2; offset <= ReminderTime::furthestDayOffset; ++offset) {
        out << locale.toString(today.addDays(offset), spoken ? QStringLiteral("dddd d MMMM") : QStringLiteral("ddd d"));
    }
    return out;
}

} // namespace torvel::ReminderDayChoices
