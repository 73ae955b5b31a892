#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// How far the done frontier has taken one source of origin records.
struct DoneSourceCursor {
    std::string epoch;                  // the source's incarnation when the cursor was armed
    std::string generation;             // empty, or ":truncated:" and a UUID after the source shrank
    std::uint64_t consumedThrough = 0;  // revision up to which the source has been taken
    TimePoint observedAt{};             // the latest arming or advance

    bool operator==(const DoneSourceCursor&) const = default;

    // The epoch followed directly by the generation.
    std::string originEpoch() const { return epoch + generation; }
    // The key of the frontier's per-domain maps: a new epoch or generation starts a new domain.
    std::string domain(std::string_view source) const { return std::string(source) + ":" + originEpoch(); }

    JSON toJSON() const;
    // Nothing unless all four keys are present with the right types.
    static std::optional<DoneSourceCursor> fromJSON(const JSON& json);
};

} // namespace torvel
