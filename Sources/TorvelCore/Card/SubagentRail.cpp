/*
 * Decides whether the rail mounts; on the plate, running work and background tasks are ignored.
 */
#include "TorvelCore/Card/SubagentRail.h"

namespace torvel::SubagentRail {

bool mounts(const ProgressCounts& counts, std::size_t backgroundTaskCount, bool plate) {
    if (plate) return counts.stopped > 0;
    return counts.total() > 0 || backgroundTaskCount > 0;
}

} // namespace torvel::SubagentRail
