#include "TorvelCore/AccountUsage/Model/AccountMeter.h"

#include <chrono>

namespace torvel {

bool AccountMeter::isRecent(TimePoint now) const {
    if (!fetchedAt) return false;
    return std::chrono::duration<double>(now - *fetchedAt).count() <= AccountUsageConstants::firstPickRecency;
}

} // namespace torvel
