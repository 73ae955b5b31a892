#include "Reminders.h"

namespace torvel {

Reminders Reminders::standIn() {
    return Reminders{[](const HookEvent&, const std::string&) {}};
}

} // namespace torvel
