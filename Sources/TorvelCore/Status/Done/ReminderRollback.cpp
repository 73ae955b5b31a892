/*
 * Decides by age whether a rollback record is still kept and erases the others: 29.9 seconds after
 * the clearing it stays, at exactly 30 it goes.
 */
#include "TorvelCore/Status/Done/ReminderRollback.h"

#include <cmath>

namespace torvel {

bool ReminderRollback::keptAt(TimePoint now) const {
    const double age = secondsBetween(clearedAt, now);
    return std::isfinite(age) && age < lifetimeSeconds;
}

void ReminderRollback::prune(std::map<std::string, ReminderRollback>& records, TimePoint now) {
    std::erase_if(records, [now](const auto& entry) { return !entry.second.keptAt(now); });
}

} // namespace torvel
