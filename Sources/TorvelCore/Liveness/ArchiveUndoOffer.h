#pragma once

#include "TorvelCore/Support/Time.h"

#include <map>
#include <string>

namespace torvel {

struct SessionSnapshot;

// The undo handle of one card archived by hand: the undo restores it only while the card still
// carries exactly this archive date.
struct ArchiveUndoOffer {
    std::string sessionId;
    TimePoint archivedAt;

    // The card is there, archived with exactly this date, and does not need the user: a card
    // brought back, removed, archived again since or asking again no longer matches.
    bool isLive(const std::map<std::string, SessionSnapshot>& sessions) const;

    bool operator==(const ArchiveUndoOffer&) const = default;
};

} // namespace torvel
