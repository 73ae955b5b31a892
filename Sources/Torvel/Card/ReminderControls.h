#pragma once

#include "Torvel/L10n/TextLookup.h"
#include "Torvel/Menus/ReminderMenuModel.h"
#include "TorvelCore/AccountUsage/Display/UsageTimeContext.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel {

class Reminders;
class Rotation;

// What a card says about its reminder and what its reminder choices do. Every date is written as
// the reminder clock's label in the given time context.
namespace ReminderControls {

// The reminder clock's spoken label: "Remind me", or "Reminder · <due>".
std::string seatTip(const SessionSnapshot& session, TimePoint now, const UsageTimeContext& context,
                    const TextLookup& string);

// The line under a card whose reminder rang; it names the due time, late or not.
std::optional<std::string> rungLine(const SessionSnapshot& session, TimePoint now, const UsageTimeContext& context,
                                    const TextLookup& string);

// 10:00 on the next day, which the tomorrow choice means; none when the calendar has no such time.
std::optional<TimePoint> tomorrowDue(TimePoint now);

ReminderMenuModel menuModel(const SessionSnapshot& session, TimePoint now, const UsageTimeContext& context,
                            const TextLookup& string, bool soundPlays);

enum class Choice { done, openTimePopover };

// Carries a chosen row to the reminders: a preset or tomorrow sets the reminder (and marks the menu's
// verb so the pointer's exit does not fold the island), remove clears it. "At a time…" is the
// card's to open; the other rows do nothing.
Choice choose(const ReminderMenuModel::Row& row, const std::string& sessionId, Reminders& reminders, Rotation& rotation,
              TimePoint now);

} // namespace ReminderControls
} // namespace torvel
