#pragma once

#include "Panel/PanelStrings.h"
#include "Panel/PillDisplay.h"
#include "SessionSummary.h"
#include "Support/Time.h"

#include <cstdint>
#include <optional>

namespace torvel {

// The pill of the closed panel: how many pinned sessions need the user and how long the
// longest-waiting of them has waited, or else how many sessions are working.
PillDisplay collapsedPillDisplay(const SessionSummary& summary, std::int64_t pinnedCount,
                                 std::optional<TimePoint> oldestPinnedAt, TimePoint now,
                                 const PanelStrings& strings);

} // namespace torvel
