#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/ReferenceDate.h"

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// A card the idle sweep removed while its agent process was still alive but idle; while that
// process keeps running, discovery and the restore leave the session away.
struct SweptSession {
    std::string source;
    std::string sessionId;   // in the agent's own terms
    std::int32_t pid = 0;
    std::optional<TimePoint> processStart;   // with `pid`, the process across pid reuse
    TimePoint idleSince;
    TimePoint sweptAt;

    bool operator==(const SweptSession&) const = default;

    // Dates as seconds since 2001; "processStart" only when known.
    JSON toJSON() const;
    // None when a required key is missing or any key holds the wrong type.
    static std::optional<SweptSession> fromJSON(const JSON& json);
};

} // namespace torvel
