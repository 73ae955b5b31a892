#pragma once

#include "TorvelCore/Status/Done/DoneOriginRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The origin records one read of a transcript found; the store hands it to the done frontier
// as a batch of the "transcript" source with `end` as the batch revision.
struct TranscriptOriginWindow {
    std::string epoch;                       // the transcript file that was read
    std::uint64_t end = 0;                   // byte offset through which it was read
    std::vector<DoneOriginRecord> records;   // in file order

    bool operator==(const TranscriptOriginWindow&) const = default;

    JSON toJSON() const;
    // Nothing when "epoch", "end" or "records" is missing or any record does not read.
    static std::optional<TranscriptOriginWindow> fromJSON(const JSON& json);
};

} // namespace torvel
