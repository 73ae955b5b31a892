#pragma once

#include "TorvelCore/Support/Time.h"

#include <map>
#include <string>
#include <variant>

namespace torvel {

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

    bool operator==(const ArchiveUndoBatch&) const = default;
};

} // namespace torvel
