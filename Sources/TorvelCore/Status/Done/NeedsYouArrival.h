#pragma once

namespace torvel::NeedsYouArrival {

// Seconds the needs-you move animation takes.
inline constexpr double moveDuration = 0.22;

} // namespace torvel::NeedsYouArrival
