#pragma once

#include "Torvel/Store/Rotation/IslandRotation.h"
#include "TorvelCore/Panel/PillDisplay.h"
#include "TorvelCore/Session/MovedCardsCursor.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

class RotationHost;

// The store's rotation through the active cards and the pill's clock.
class Rotation {
public:
    explicit Rotation(RotationHost& host) : host(host) {}

    static constexpr int rotationIntervalMilliseconds = IslandRotation::intervalMilliseconds;
    static constexpr int pillClockIntervalMilliseconds = IslandRotation::pillClockIntervalMilliseconds;

    std::optional<std::string> mostActiveSessionId() const;
    void startRotationIfNeeded();
    void rotateToNextSession();
    void updatePillClock();
    void stopPillClock() { rotation.stopPillClock(); }
    const std::vector<std::string>& cachedActiveIds() const { return rotation.activeIds(); }
    const std::optional<std::string>& rotatingSessionId() const { return rotation.rotatingSessionId(); }
    int pillClockTick() const { return rotation.pillClockTick(); }
    PillDisplay collapsedPill(TimePoint now) const;
    std::optional<std::string> firstDrawableSessionKey() const;
    // What the store's views follow.
    const IslandRotation& islandRotation() const { return rotation; }

    // A verb chosen from an island menu: the pointer exit that follows it must not fold the island.
    bool islandMenuVerbExitPending() const { return islandMenuVerbExitPendingValue; }
    void setIslandMenuVerbExitPending(bool pending) { islandMenuVerbExitPendingValue = pending; }

private:
    RotationHost& host;
    bool islandMenuVerbExitPendingValue = false;
    IslandRotation rotation;
    // Where the rotation last read the cards: an event reads again only the cards that moved.
    MovedCardsCursor rotationCursor{MovedCardsCursor::NewCards::named};
};

} // namespace torvel
