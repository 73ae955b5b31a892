#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// Where a progress fact stands in its source stream. Sequences compare only within one domain.
struct ProgressStamp {
    std::string domain;               // the source stream; "reaper" is the status engine's
    std::uint64_t sequence = 0;       // larger is later
    std::string id;                   // the fact's identifier within its source
    std::optional<TimePoint> occurredAt;

    bool operator==(const ProgressStamp&) const = default;

    JSON toJSON() const;
    // Nothing when "domain", "sequence" or "id" is missing or a present key has the wrong type.
    static std::optional<ProgressStamp> fromJSON(const JSON& json);
};

} // namespace torvel
