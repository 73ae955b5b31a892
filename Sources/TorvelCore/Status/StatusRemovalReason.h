#pragma once

#include <string_view>

namespace torvel {

// Why a card leaves the store.
enum class StatusRemovalReason {
    sessionEnded,
    sessionDied,  // the card's agent process exited
    cardWithdrawn,
    archiveExpired,
    archiveRemoved,
};

// Only an ending session leaves a tombstone behind; a withdrawn or archived card just goes.
constexpr bool mintsTombstones(StatusRemovalReason reason) {
    return reason == StatusRemovalReason::sessionEnded || reason == StatusRemovalReason::sessionDied;
}

// The case name, as log lines print it.
constexpr std::string_view caseName(StatusRemovalReason reason) {
    switch (reason) {
    case StatusRemovalReason::sessionEnded: return "sessionEnded";
    case StatusRemovalReason::sessionDied: return "sessionDied";
    case StatusRemovalReason::cardWithdrawn: return "cardWithdrawn";
    case StatusRemovalReason::archiveExpired: return "archiveExpired";
    case StatusRemovalReason::archiveRemoved: return "archiveRemoved";
    }
    return "sessionEnded";
}

} // namespace torvel
