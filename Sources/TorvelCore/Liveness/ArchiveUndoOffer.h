#pragma once

#include "TorvelCore/Support/Time.h"

#include <string>

namespace torvel {

// The undo handle of one card archived by hand: the undo restores it only while the card still
// carries exactly this archive date.
struct ArchiveUndoOffer {
    std::string sessionId;
    TimePoint archivedAt;

    bool operator==(const ArchiveUndoOffer&) const = default;
};

} // namespace torvel
