#pragma once

#include "TorvelCore/Status/Progress/ProgressChildKey.h"

#include <cstdint>
#include <string>

namespace torvel {

// What a transcript watch knows about the child whose transcript it reads, so the facts it
// finds reach the right ledger and batch.
struct ProgressScanContext {
    std::string parentID;       // the parent session's id
    ProgressChildKey child;
    std::string batch;
    std::string streamID;
    std::uint64_t baseOffset = 0;  // byte offset in the transcript

    bool operator==(const ProgressScanContext&) const = default;
};

} // namespace torvel
