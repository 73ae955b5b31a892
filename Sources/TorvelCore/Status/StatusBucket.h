#pragma once

#include <optional>

namespace torvel {

// The panel's coarse grouping of activities, ordered needsYou < running < idle.
enum class StatusBucket : int { needsYou = 0, running = 1, idle = 2 };

constexpr int rawValue(StatusBucket bucket) { return static_cast<int>(bucket); }

constexpr std::optional<StatusBucket> statusBucketFromRaw(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<StatusBucket>(raw);
}

} // namespace torvel
