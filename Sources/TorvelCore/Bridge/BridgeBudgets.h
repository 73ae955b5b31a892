#pragma once

namespace torvel::BridgeBudgets {

// How long the bridge waits for the app's answer to a Gemini permission request (the
// receive time-out on its socket): one minute short of a day.
inline constexpr double geminiPermissionWaitSeconds = 86340;

} // namespace torvel::BridgeBudgets
