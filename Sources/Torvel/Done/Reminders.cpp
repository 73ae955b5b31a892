#include "Torvel/Done/Reminders.h"

namespace torvel {

Reminders Reminders::standIn() {
    Reminders reminders;
    reminders.noteTypedPrompt = [](const HookEvent&, const std::string&) {};
    reminders.observeReminders = [](TimePoint) {};
    return reminders;
}

} // namespace torvel
