/*
 * Words a card's reminder texts and menu from the session's due time, and carries out the menu row
 * the user picks. The texts and the menu write their dates through one clock label. The menu and
 * the choice both take tomorrow's moment from `tomorrowDue`, so the time shown and the time set
 * follow one rule. Nothing is kept between calls.
 */
#include "Torvel/Card/ReminderControls.h"

#include "Torvel/Done/Reminders.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Store/Rotation/Rotation.h"
#include "TorvelCore/Status/Done/ReminderLabel.h"
#include "TorvelCore/Status/Done/ReminderRules.h"
#include "TorvelCore/Status/Done/ReminderTime.h"

#include <variant>

namespace torvel::ReminderControls {

namespace {

std::string clockLabel(TimePoint date, TimePoint now, const UsageTimeContext& context, const TextLookup& string) {
    return ReminderLabel::clock(date, now, context, string("remind_tomorrow_at"));
}

} // namespace

std::string seatTip(const SessionSnapshot& session, TimePoint now, const UsageTimeContext& context,
                    const TextLookup& string) {
    if (!session.reminderDueAt) return string("remind_seat");
    return L10n::format(string("remind_row"), {clockLabel(*session.reminderDueAt, now, context, string)});
}

std::optional<std::string> rungLine(const SessionSnapshot& session, TimePoint now, const UsageTimeContext& context,
                                    const TextLookup& string) {
    const std::optional<std::string_view> key = ReminderRules::rungLineKey(session);
    if (!key) return std::nullopt;
    // A key must imply a due time: the label reads it without a check of its own.
    return L10n::format(string(*key), {clockLabel(*session.reminderDueAt, now, context, string)});
}

std::optional<TimePoint> tomorrowDue(TimePoint now) { return ReminderTime::resolve(10, 0, 1, now); }

ReminderMenuModel menuModel(const SessionSnapshot& session, TimePoint now, const UsageTimeContext& context,
                            const TextLookup& string, bool soundPlays) {
    std::optional<std::string> standing;
    if (session.reminderDueAt) standing = clockLabel(*session.reminderDueAt, now, context, string);
    std::optional<std::string> tomorrow;
    if (const std::optional<TimePoint> due = tomorrowDue(now)) tomorrow = clockLabel(*due, now, context, string);
    return ReminderMenuModel::make(standing, soundPlays, tomorrow);
}

Choice choose(const ReminderMenuModel::Row& row, const std::string& sessionId, Reminders& reminders, Rotation& rotation,
              TimePoint now) {
    std::optional<TimePoint> due;
    if (const auto* preset = std::get_if<ReminderMenuModel::Preset>(&row)) {
        // Presets count in minutes: 30 falls due 1800 seconds after `now`.
        due = addingSeconds(now, preset->minutes * 60.0);
    } else if (std::holds_alternative<ReminderMenuModel::Tomorrow>(row)) {
        due = tomorrowDue(now);
    } else if (std::holds_alternative<ReminderMenuModel::AtATime>(row)) {
        // Leaves before anything is set; no reminder exists until the popover supplies a time.
        return Choice::openTimePopover;
    } else if (std::holds_alternative<ReminderMenuModel::Remove>(row)) {
        reminders.clearReminder(sessionId);
    }
    // Still empty after a removal, after a row that does nothing, and when tomorrow has no 10:00;
    // the answer is `done` all the same.
    if (due) {
        // Marked first, so the flag already stands while `setReminder` runs.
        rotation.setIslandMenuVerbExitPending(true);
        reminders.setReminder(sessionId, *due);
    }
    return Choice::done;
}

} // namespace torvel::ReminderControls
