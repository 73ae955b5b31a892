/*
 * Holds stateless decisions about reminders: rounding a due time, choosing between two cards'
 * reminders, telling typed prompts from machine ones and picking a wording key. Lateness is left
 * to ReminderClock and the origin of a prompt to MachineStartedTurn.
 */
#include "TorvelCore/Status/Done/ReminderRules.h"

#include "TorvelCore/Status/Done/ReminderClock.h"

#include "TorvelCore/Claude/MachineStartedTurn.h"
#include "TorvelCore/Support/JSON.h"

#include <chrono>

namespace torvel::ReminderRules {

TimePoint roundedUpToSecond(TimePoint dueAt) {
    // ceil rounds upwards on both sides of the epoch: 10.2 s becomes 11 s and -10.2 s becomes -10
    // s.
    return TimePoint(std::chrono::ceil<std::chrono::seconds>(dueAt.time_since_epoch()));
}

bool handsOver(const SessionSnapshot& child, const SessionSnapshot& parent) {
    if (!child.reminderDueAt) return false;
    if (!parent.reminderDueAt) return true;
    const bool childRang = child.reminderHasRung();
    const bool parentRang = parent.reminderHasRung();
    // When just one of the two has rung, the child wins exactly if it is that one, whatever the
    // due times.
    if (childRang != parentRang) return childRang;
    return *child.reminderDueAt < *parent.reminderDueAt;
}

bool isTypedPrompt(const HookEvent& event) {
    return !MachineStartedTurn::isMachinePrompt(JSONReading::string(event.rawJSON, "prompt").value_or(""));
}

std::optional<std::string_view> rungLineKey(const SessionSnapshot& session) {
    if (!session.reminderHasRung() || !session.reminderDueAt) return std::nullopt;
    const bool late = ReminderClock::isLate(*session.reminderDueAt, *session.reminderFiredAt);
    return late ? std::string_view("remind_row_late") : std::string_view("remind_row");
}

} // namespace torvel::ReminderRules
