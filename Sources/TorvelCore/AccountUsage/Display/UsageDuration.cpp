/*
 * Turns a number of seconds into a bounded span and then into localized text. `derive` settles the
 * kind first, so both wordings just switch on it and split whole minutes by 1440 and 60. They
 * share one builder for the day, hour and minute phrases: the long wording hands it all three
 * parts, the short one leaves the minutes out once a full day is reached.
 */
#include "TorvelCore/AccountUsage/Display/UsageDuration.h"

#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"

#include <cmath>
#include <vector>

namespace torvel {

namespace {

constexpr double longestSpan = 999.0 * 86400.0;
constexpr std::int64_t minutesPerDay = 1440;

// Days, hours and minutes, each non-zero one a phrase, joined from the left and wrapped as the
// time remaining; none when every part is zero.
std::optional<std::string> worded(std::int64_t days, std::int64_t hours, std::int64_t minutes,
                                  const PanelStrings& strings) {
    const std::int64_t values[] = {days, hours, minutes};
    const UsageCopyKey ones[] = {UsageCopyKey::um_days_one, UsageCopyKey::um_hours_one, UsageCopyKey::um_minutes_one};
    const UsageCopyKey manys[] = {UsageCopyKey::um_days_many, UsageCopyKey::um_hours_many, UsageCopyKey::um_minutes_many};
    std::vector<std::string> phrases;
    std::int64_t onlyValue = 0;
    for (int index = 0; index < 3; ++index) {
        // Zero parts leave no gap: 1445 minutes arrive as 1, 0 and 5 and give just a day phrase
        // and a minute phrase.
        if (values[index] < 1) continue;
        phrases.push_back(strings.usage(values[index] == 1 ? ones[index] : manys[index], {std::to_string(values[index])}));
        onlyValue = values[index];
    }
    if (phrases.empty()) return std::nullopt;
    std::string joined = phrases.front();
    for (std::size_t index = 1; index < phrases.size(); ++index) {
        // The text so far becomes the first argument of the next join, so three parts nest as
        // join(join(days, hours), minutes).
        joined = strings.usage(UsageCopyKey::um_duration_join, {joined, phrases[index]});
    }
    // The singular wrapper needs one phrase whose value is 1. "1 hour" takes it; 1 hour and 1
    // minute are two phrases and take the plural.
    const bool single = phrases.size() == 1 && onlyValue == 1;
    return strings.usage(single ? UsageCopyKey::um_left_one : UsageCopyKey::um_left_many, {joined});
}

std::string lessThanAMinute(const PanelStrings& strings) {
    return strings.usage(UsageCopyKey::um_left_one, {strings.usage(UsageCopyKey::um_less_minute, {})});
}

} // namespace

std::optional<UsageDuration> UsageDuration::derive(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return std::nullopt;
    if (seconds < 60) return UsageDuration{Kind::lessThanMinute, 0};
    // Checking the upper bound before the cast keeps the count at or below 999 * 1440 = 1438560,
    // so the conversion cannot overflow. Exactly 999 days still counts in minutes.
    if (seconds > longestSpan) return UsageDuration{Kind::moreThan999Days, 0};
    return UsageDuration{Kind::minutes, static_cast<std::int64_t>(std::ceil(seconds / 60))};
}

std::string UsageDuration::phrase(const PanelStrings& strings) const {
    switch (kind) {
    case Kind::lessThanMinute:
        return lessThanAMinute(strings);
    case Kind::moreThan999Days:
        return strings.usage(UsageCopyKey::um_left_many, {strings.usage(UsageCopyKey::um_over_days, {})});
    case Kind::minutes:
        break;
    }
    // A value built by hand with zero minutes has no parts, and its phrase is empty text.
    return worded(minutes / minutesPerDay, (minutes % minutesPerDay) / 60, minutes % 60, strings).value_or(std::string());
}

std::optional<std::string> UsageDuration::conciseRemaining(const PanelStrings& strings) const {
    switch (kind) {
    case Kind::lessThanMinute:
        return lessThanAMinute(strings);
    case Kind::moreThan999Days:
        return std::nullopt;
    case Kind::minutes:
        break;
    }
    std::int64_t days = minutes / minutesPerDay;
    std::int64_t hours = (minutes % minutesPerDay) / 60;
    if (days == 0) return worded(0, hours, minutes % 60, strings);
    // A day or longer: the minutes go, a started hour counts whole.
    if (minutes % 60 > 0) ++hours;
    // Rounding up can fill the day: 2879 minutes are 1 day, 23 hours and 59 minutes, which become
    // 24 hours and then 2 days.
    if (hours == 24) {
        hours = 0;
        ++days;
    }
    return worded(days, hours, 0, strings);
}

} // namespace torvel
