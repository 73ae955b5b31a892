#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The rules of the Notifications page between its controls and the stored settings.
namespace torvel::NotificationsRules {

using Lookup = std::function<std::string(std::string_view key)>;

struct TimeOfDay {
    int hour = 0;
    int minute = 0;

    bool operator==(const TimeOfDay&) const = default;
};

// Minutes since midnight as the time pickers show them, and back; seconds are never stored.
TimeOfDay timeOfDay(std::int64_t minutesSinceMidnight);
std::int64_t minutesSinceMidnight(TimeOfDay time);

// The reminder choices in minutes; 0 is off.
inline constexpr std::int64_t reminderOff = 0;
std::vector<std::int64_t> reminderOptions();

// The raw reasons ("hours", "focus", "screenShared") as one line, in that fixed order, joined
// with " · "; empty when none holds.
std::string quietReasonList(const std::vector<std::string>& reasons, const Lookup& l10n);

} // namespace torvel::NotificationsRules
