#pragma once

#include "TorvelCore/Support/JSON.h"

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// Frames a one-shot scan of transcript text so its origin records carry file positions.
struct TranscriptOriginContext {
    std::string epoch;              // the scanned transcript file's epoch
    std::uint64_t baseOffset = 0;   // byte offset in the file at which the scanned text begins

    bool operator==(const TranscriptOriginContext&) const = default;

    JSON toJSON() const;
    // Nothing unless "epoch" and "baseOffset" are present with the right types.
    static std::optional<TranscriptOriginContext> fromJSON(const JSON& json);
};

} // namespace torvel
