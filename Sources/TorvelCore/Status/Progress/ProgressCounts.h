#pragma once

#include "TorvelCore/Support/JSON.h"

#include <cstdint>
#include <optional>

namespace torvel {

// How many children of a ledger stand in each outcome.
struct ProgressCounts {
    std::int64_t running = 0;
    std::int64_t completed = 0;
    std::int64_t stopped = 0;
    std::int64_t unknown = 0;

    std::int64_t total() const { return running + completed + stopped + unknown; }

    bool operator==(const ProgressCounts&) const = default;

    JSON toJSON() const;
    // Nothing unless all four counts are whole numbers.
    static std::optional<ProgressCounts> fromJSON(const JSON& json);
};

} // namespace torvel
