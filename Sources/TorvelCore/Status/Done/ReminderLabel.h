#pragma once

#include "TorvelCore/AccountUsage/UsageTimeContext.h"
#include "TorvelCore/Support/Time.h"

#include <string>
#include <string_view>

namespace torvel::ReminderLabel {

// The hour and minute of a moment, in the context's locale, time zone and clock style.
std::string time(TimePoint date, const UsageTimeContext& context);

// A reminder's clock label: its time when it falls today, `tomorrow` ("Tomorrow %@") filled with
// the time when it falls on the next day, otherwise the short weekday and the time. Days are the
// context's time zone's.
std::string clock(TimePoint date, TimePoint now, const UsageTimeContext& context, std::string_view tomorrow);

} // namespace torvel::ReminderLabel
