/*
 * Converts the two day words from Qt strings to UTF-8 for the label rules, and the labels they
 * return back to Qt strings in the same order.
 */
#include "Torvel/Card/ReminderDayChoices.h"

#include "TorvelCore/Status/Done/ReminderLabel.h"

namespace torvel::ReminderDayChoices {

QStringList labels(TimePoint now, const UsageTimeContext& context, const QString& todayText,
                   const QString& tomorrowText, bool spoken) {
    QStringList out;
    for (const std::string& label :
         ReminderLabel::dayChoices(now, context, todayText.toStdString(), tomorrowText.toStdString(), spoken)) {
        out << QString::fromStdString(label);
    }
    return out;
}

} // namespace torvel::ReminderDayChoices
