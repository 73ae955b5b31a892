#pragma once

#include "TorvelCore/AccountUsage/Display/UsageTimeContext.h"
#include "TorvelCore/Support/Time.h"

#include <QString>
#include <QStringList>

namespace torvel::ReminderDayChoices {

// The seven days a reminder can ring on, for day offsets 0 to 6, as the popover lists them.
QStringList labels(TimePoint now, const UsageTimeContext& context, const QString& todayText,
                   const QString& tomorrowText, bool spoken);

} // namespace torvel::ReminderDayChoices
