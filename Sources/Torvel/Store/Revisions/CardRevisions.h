#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace torvel {

// A number per card that moves whenever the card may have changed, so a view of one card redraws
// only when its own card moved. A write to one card moves that card's number; a write that may
// have touched any card moves every number at once. Main thread only.
class CardRevisions {
public:
    std::uint64_t of(const std::string& sessionId) const {
        const auto found = perCard.find(sessionId);
        return found == perCard.end() || found->second < everyCard ? everyCard : found->second;
    }
    void bump(const std::string& sessionId) { perCard.insert_or_assign(sessionId, ++latest); }
    void bumpAll() {
        everyCard = ++latest;
        // Every number now reads `everyCard`, so the per-card ones are no longer needed.
        perCard.clear();
    }

private:
    std::unordered_map<std::string, std::uint64_t> perCard;
    std::uint64_t everyCard = 0;
    std::uint64_t latest = 0;
};

} // namespace torvel
