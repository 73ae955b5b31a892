/*
 * Draws the bare process ids out of the ancestry, keeping its order and any duplicates.
 */
#include "ProcessContext.h"

namespace torvel {

std::vector<std::int32_t> ProcessContext::ancestryPIDs() const {
    std::vector<std::int32_t> pids;
    pids.reserve(ancestry.size());
    for (const AncestryEntry& entry : ancestry) pids.push_back(entry.pid);
    return pids;
}

} // namespace torvel
