#pragma once

#include "TorvelCore/AccountUsage/UsageTimeContext.h"
#include "TorvelCore/Support/Time.h"

#include <string>

namespace torvel::ReminderLabel {

// The hour and minute of a moment, in the context's locale, time zone and clock style.
std::string time(TimePoint date, const UsageTimeContext& context);

} // namespace torvel::ReminderLabel
