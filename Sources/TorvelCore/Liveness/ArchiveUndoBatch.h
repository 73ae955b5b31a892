#pragma once

#include "TorvelCore/Support/Time.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace torvel {

struct SessionSnapshot;

// Session id to archive date, only for cards really archived.
using ArchiveStamps = std::map<std::string, TimePoint>;

// The undo handle of several cards archived at once: by the first automatic tidy, which names its
// threshold, or by one gesture of the user.
struct ArchiveUndoBatch {
    struct FirstTidy {
        int thresholdHours = 0;
        bool operator==(const FirstTidy&) const = default;
    };
    struct Gesture {
        bool operator==(const Gesture&) const = default;
    };
    using Kind = std::variant<FirstTidy, Gesture>;

    Kind kind = Gesture{};
    ArchiveStamps stamps;

    // The ids whose stamps are still live (`ArchiveUndoOffer::isLive`), ascending.
    std::vector<std::string> liveIds(const std::map<std::string, SessionSnapshot>& sessions) const;
    bool hasLiveMember(const std::map<std::string, SessionSnapshot>& sessions) const;

    bool operator==(const ArchiveUndoBatch&) const = default;
};

} // namespace torvel
