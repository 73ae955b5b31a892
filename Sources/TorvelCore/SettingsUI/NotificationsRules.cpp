/*
 * Converts between stored minutes and the time pickers, lists the reminder choices and words the
 * reasons for quiet.
 */
#include "TorvelCore/SettingsUI/NotificationsRules.h"

#include <algorithm>
#include <array>

namespace torvel::NotificationsRules {

TimeOfDay timeOfDay(std::int64_t minutesSinceMidnight) {
    // 1350 gives 22:30. The range is not checked, so 1440 gives 24:00 and callers must pass 0 to
    // 1439 for a time of day.
    return {static_cast<int>(minutesSinceMidnight / 60), static_cast<int>(minutesSinceMidnight % 60)};
}

std::int64_t minutesSinceMidnight(TimeOfDay time) { return static_cast<std::int64_t>(time.hour) * 60 + time.minute; }

std::vector<std::int64_t> reminderOptions() { return {reminderOff, 5, 10, 15, 30, 60}; }

std::string quietReasonList(const std::vector<std::string>& reasons, const Lookup& l10n) {
    struct Reason {
        std::string_view raw;
        std::string_view key;
    };
    constexpr std::array<Reason, 3> order{{{"hours", "quiet_reason_hours"},
                                           {"focus", "quiet_reason_focus"},
                                           {"screenShared", "quiet_reason_screen_shared"}}};
    std::string line;
    // Walking the fixed table rather than the input sets the order, shows a repeated reason once
    // and drops unknown ones: {"focus", "hours", "focus"} yields the hours text, then the focus
    // text.
    for (const Reason& reason : order) {
        if (std::find(reasons.begin(), reasons.end(), reason.raw) == reasons.end()) continue;
        if (!line.empty()) line += " · ";
        line += l10n(reason.key);
    }
    return line;
}

} // namespace torvel::NotificationsRules
