#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// The latest new work of one done domain.
struct DoneWorkBoundary {
    std::string work;                      // work identifier of the new work
    std::uint64_t revision = 0;            // where in its source it was seen
    std::string originEpoch;               // the source incarnation it was seen in
    std::optional<TimePoint> occurredAt;

    bool operator==(const DoneWorkBoundary&) const = default;

    JSON toJSON() const;
    // Nothing when "work", "revision" or "originEpoch" is missing or of the wrong type.
    static std::optional<DoneWorkBoundary> fromJSON(const JSON& json);
};

} // namespace torvel
