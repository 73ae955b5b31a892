/*
 * Memoises one formatted time per language; a hit returns before now or context is looked at.
 */
#include "TorvelCore/Card/TomorrowActionTime.h"

#include "TorvelCore/Status/Done/ReminderLabel.h"
#include "TorvelCore/Status/Done/ReminderTime.h"

namespace torvel {

TomorrowActionTime::TomorrowActionTime(Resolve resolve) : resolve(std::move(resolve)) {
    // The parameter hides the member and has been moved from, so the test must go through this->.
    // Calling an empty std::function would throw, hence the default.
    if (!this->resolve) this->resolve = [](TimePoint after) { return ReminderTime::resolve(10, 0, 1, after); };
}

std::string TomorrowActionTime::label(const std::string& language, TimePoint now, const UsageTimeContext& context) {
    if (const auto known = tomorrowActionTimes.find(language); known != tomorrowActionTimes.end()) return known->second;
    const std::optional<TimePoint> date = resolve(now);
    std::string text = ReminderLabel::time(date.value_or(now), context);
    // Only a resolved date is stored, never the fallback text.
    if (date) tomorrowActionTimes.emplace(language, text);
    return text;
}

TomorrowActionTime& TomorrowActionTime::shared() {
    static TomorrowActionTime memo;
    return memo;
}

} // namespace torvel
