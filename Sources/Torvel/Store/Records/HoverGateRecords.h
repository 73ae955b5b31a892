#pragma once

#include "Torvel/Store/IslandSurface.h"
#include "Torvel/Store/Records/HoverGateRecord.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The hover gate's newest decisions, in memory only; every decision is also logged.
class HoverGateRecords {
public:
    static constexpr std::size_t maxRecent = 50;

    const std::vector<HoverGateRecord>& recent() const { return ring; }
    void record(const std::string& decision, bool hovering, const std::string& detail, const IslandSurface& surface,
                const std::optional<std::string>& activeSessionId, TimePoint at);

private:
    std::vector<HoverGateRecord> ring;
};

} // namespace torvel
