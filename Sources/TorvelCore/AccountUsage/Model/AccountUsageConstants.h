#pragma once

// The durations the usage rules share, in seconds.
namespace torvel::AccountUsageConstants {

// A reading older than this is stale.
inline constexpr double staleAfter = 600;
// How fresh a reading must be for its meter to count as recent (the first pick of shown accounts).
inline constexpr double firstPickRecency = 1800;
// Clocks of different sources disagree: a time counts as later only beyond this margin.
inline constexpr double clockSkewTolerance = 120;
// How long an account formerly signed in somewhere is kept after it was last seen.
inline constexpr double formerRetention = 604800;
// How long a forgotten account stays forgotten before it is pruned.
inline constexpr double forgottenRetention = 1296000;
// How long a pending verdict must hold before it is confirmed.
inline constexpr double verdictSpacing = 60;

} // namespace torvel::AccountUsageConstants
