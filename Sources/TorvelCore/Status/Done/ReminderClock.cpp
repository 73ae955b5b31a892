/*
 * Picks the reminders to ring by collecting (due time, id) pairs from the snapshots and sorting
 * them, and judges lateness from the gap between the due and rung times.
 */
#include "TorvelCore/Status/Done/ReminderClock.h"

#include <algorithm>
#include <utility>

namespace torvel::ReminderClock {

std::vector<std::string> due(const std::map<std::string, SessionSnapshot>& sessions, TimePoint now) {
    std::vector<std::pair<TimePoint, std::string>> ringing;
    for (const auto& [id, session] : sessions) {
        if (session.reminderDueAt && !session.reminderFiredAt && *session.reminderDueAt <= now) {
            ringing.emplace_back(*session.reminderDueAt, id);
        }
    }
    // Pairs compare by due time first and by id second, so equal due times still give a fixed
    // order.
    std::sort(ringing.begin(), ringing.end());
    std::vector<std::string> ids;
    ids.reserve(ringing.size());
    for (auto& entry : ringing) ids.push_back(std::move(entry.second));
    return ids;
}

bool isLate(TimePoint dueAt, TimePoint firedAt) { return secondsBetween(dueAt, firedAt) > lateAfter; }

} // namespace torvel::ReminderClock
