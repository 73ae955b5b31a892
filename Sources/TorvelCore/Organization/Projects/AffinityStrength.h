#pragma once

#include <cstdint>
#include <optional>

namespace torvel {

// How strongly a card's folder ties it to a project group; stored as its number, and a
// larger number is stronger.
enum class AffinityStrength {
    commonRepository = 1,  // only the common repository is shared
    directRoot = 2,        // the working-tree root itself is shared, or it is the card's own workspace
};

constexpr int rawValue(AffinityStrength strength) {
    return static_cast<int>(strength);
}

constexpr std::optional<AffinityStrength> affinityStrengthFromRaw(std::int64_t raw) {
    if (raw == 1) return AffinityStrength::commonRepository;
    if (raw == 2) return AffinityStrength::directRoot;
    return std::nullopt;
}

} // namespace torvel
