#include "TorvelCore/AccountUsage/Display/UsageDuration.h"

#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"

#include <cmath>
#include <vector>

namespace torvel {

namespace {

constexpr double longestSpan = 999.0 * 86400.0;

std::string parts(std::int64_t totalMinutes, const PanelStrings& strings) {
    const std::int64_t values[] = {totalMinutes / 1440, (totalMinutes % 1440) / 60, totalMinutes % 60};
    const UsageCopyKey ones[] = {UsageCopyKey::um_days_one, UsageCopyKey::um_hours_one, UsageCopyKey::um_minutes_one};
    const UsageCopyKey manys[] = {UsageCopyKey::um_days_many, UsageCopyKey::um_hours_many, UsageCopyKey::um_minutes_many};
    std::vector<std::string> phrases;
    std::int64_t onlyValue = 0;
    for (int index = 0; index < 3; ++index) {
        if (values[index] < 1) continue;
        phrases.push_back(strings.usage(values[index] == 1 ? ones[index] : manys[index], {std::to_string(values[index])}));
        onlyValue = values[index];
    }
    if (phrases.empty()) return {};
    std::string joined = phrases.front();
    for (std::size_t index = 1; index < phrases.size(); ++index) {
        joined = strings.usage(UsageCopyKey::um_duration_join, {joined, phrases[index]});
    }
    const bool single = phrases.size() == 1 && onlyValue == 1;
    return strings.usage(single ? UsageCopyKey::um_left_one : UsageCopyKey::um_left_many, {joined});
}

} // namespace

std::optional<UsageDuration> UsageDuration::derive(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return std::nullopt;
    if (seconds < 60) return UsageDuration{Kind::lessThanMinute, 0};
    if (seconds > longestSpan) return UsageDuration{Kind::moreThan999Days, 0};
    return UsageDuration{Kind::minutes, static_cast<std::int64_t>(std::ceil(seconds / 60))};
}

std::string UsageDuration::phrase(const PanelStrings& strings) const {
    switch (kind) {
    case Kind::lessThanMinute:
        return strings.usage(UsageCopyKey::um_left_one, {strings.usage(UsageCopyKey::um_less_minute, {})});
    case Kind::moreThan999Days:
        return strings.usage(UsageCopyKey::um_left_many, {strings.usage(UsageCopyKey::um_over_days, {})});
    case Kind::minutes:
        break;
    }
    return parts(minutes, strings);
}

} // namespace torvel
