#pragma once

#include <chrono>
#include <cmath>

namespace torvel {

// A span in seconds as a steady-clock duration. Negative and NaN spans are zero; very long
// ones are held at about thirty years so that adding them to now cannot overflow.
inline std::chrono::steady_clock::duration steadyDuration(double seconds) {
    constexpr double longest = 1.0e9;
    if (!(seconds > 0)) return std::chrono::steady_clock::duration::zero();
    if (seconds > longest) seconds = longest;
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

} // namespace torvel
