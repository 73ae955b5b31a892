#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace torvel::ReminderDayChoices {

// The seven days a reminder can ring on, for day offsets 0 to 6: today, tomorrow, then a short
// weekday and day ("Wed 30"); spoken, the full weekday, day and month.
QStringList labels(QDate today, const QLocale& locale, const QString& todayText, const QString& tomorrowText,
                   bool spoken);

} // namespace torvel::ReminderDayChoices
