#pragma once

#include "TorvelCore/Status/Progress/ProgressCounts.h"

#include <cstddef>

namespace torvel::SubagentRail {

// Whether a card shows its subagent rail. On the plate only stopped subagents count, so a card
// that waits for the user is not crowded by running work.
bool mounts(const ProgressCounts& counts, std::size_t backgroundTaskCount, bool plate);

} // namespace torvel::SubagentRail
