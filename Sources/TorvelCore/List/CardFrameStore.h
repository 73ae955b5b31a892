#pragma once

#include "TorvelCore/Organization/Drops/CardDropResolver.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace torvel {

// The measured frames of the list's cards, in the scroll document's coordinates, and the card
// whose height was last charged to the panel's height layout. The height budget and the drag
// geometry read the frames; a stale charge tells the list to lay out once more.
class CardFrameStore {
public:
    using Rect = CardDropResolver::Rect;
    using Frames = std::map<std::string, Rect>;

    // Replaces the frames; true when the charged height no longer matches what was measured.
    bool store(Frames frames);
    // Reports one card's frame, or its removal with none.
    bool report(const std::string& id, std::optional<Rect> frame);
    // The card's measured height, recorded as the new charge.
    std::optional<double> chargedHeight(const std::string& id);
    void clearCharge() { charged.reset(); }

    const Frames& frames() const { return frameMap; }
    const std::optional<std::pair<std::string, std::optional<double>>>& charge() const { return charged; }

private:
    bool chargeIsStale() const;

    Frames frameMap;
    std::optional<std::pair<std::string, std::optional<double>>> charged;
};

} // namespace torvel
