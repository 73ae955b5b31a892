#pragma once

#include "TorvelCore/Panel/PanelStrings.h"
#include "TorvelCore/Panel/PillDisplay.h"
#include "TorvelCore/Session/SessionSummary.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>

namespace torvel {

// The pill of the closed panel: how many pinned sessions need the user and how long the
// longest-waiting of them has waited, or else how many sessions are working.
PillDisplay collapsedPillDisplay(const SessionSummary& summary, std::int64_t pinnedCount,
                                 std::optional<TimePoint> oldestPinnedAt, TimePoint now,
                                 const PanelStrings& strings);

} // namespace torvel
