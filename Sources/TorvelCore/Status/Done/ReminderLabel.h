#pragma once

#include "TorvelCore/AccountUsage/Display/UsageTimeContext.h"
#include "TorvelCore/Support/Time.h"

#include <string>
#include <string_view>
#include <vector>

namespace torvel::ReminderLabel {

// The hour and minute of a moment, in the context's locale, time zone and clock style.
std::string time(TimePoint date, const UsageTimeContext& context);

// A reminder's clock label: its time when it falls today, `tomorrow` ("Tomorrow %@") filled with
// the time when it falls on the next day, otherwise the short weekday and the time. Days are the
// context's time zone's.
std::string clock(TimePoint date, TimePoint now, const UsageTimeContext& context, std::string_view tomorrow);

// The seven days a reminder can ring on, for day offsets 0 to 6: `today`, `tomorrow`, then the
// short weekday and day ("Tue 29"), or spoken the full weekday, day and month. A day the calendar
// cannot reach reads as `today`.
std::vector<std::string> dayChoices(TimePoint now, const UsageTimeContext& context, const std::string& today,
                                    const std::string& tomorrow, bool spoken);

} // namespace torvel::ReminderLabel
