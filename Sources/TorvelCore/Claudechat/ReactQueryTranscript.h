#pragma once

#include "TorvelCore/Claudechat/MessageRole.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel::ReactQueryNavigator {

// What one source says of a conversation's last message and freshness.
struct Transcript {
    // Where it came from; on equal fetch times the earlier kind is preferred.
    enum class Kind { tree = 0, hub = 1, store = 2 };

    std::string id;
    Kind kind = Kind::tree;
    std::string title;
    TimePoint lastActivityAt;
    std::optional<double> dataUpdatedAt;  // the source's fetch time, milliseconds since 1970, as stored
    MessageRole role = MessageRole::other;
    bool complete = true;
    bool endsWithQuestion = false;
    std::optional<TimePoint> messageActivityAt;
    bool putAway = false;  // the store copy marks it archived or temporary

    bool operator==(const Transcript&) const = default;
};

} // namespace torvel::ReactQueryNavigator
