#pragma once

// How long the herdr label caches wait after a failed request: 5 s, doubling, at most 60 s; a
// success resets the wait to 0.
namespace torvel::HerdrLabelBackoff {

inline constexpr double firstSeconds = 5;
inline constexpr double longestSeconds = 60;

inline double afterFailure(double currentSeconds) {
    if (currentSeconds <= 0) return firstSeconds;
    return currentSeconds * 2 < longestSeconds ? currentSeconds * 2 : longestSeconds;
}

} // namespace torvel::HerdrLabelBackoff
