#pragma once

#include "Support/X11AppLog.h"
#include "Torvel/Shell/AppDelegate.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <string>
#include <string_view>

namespace torvel::testing {

// The launch peek opens the list by itself a moment after launch and folds it again, on timers
// that a busy machine runs late. A list the hover opened is the user's, which the peek's fold
// leaves alone; and with the hover's open delay at its longest the hover opens the list only after
// the peek's own timer has run. So once the hover gate has opened the list after such a hover,
// the peek is done with. An idle island opens no list: it takes a card.
inline constexpr double slowestHoverOpenSeconds = 1.0;
static_assert(AppDelegate::bootPeekDelayMilliseconds < slowestHoverOpenSeconds * 1000,
              "a hover must open the list after the launch peek's timer has run");

// Written before the launch.
inline void openTheListAfterTheLaunchPeek(UserDefaults& defaults) { defaults.set(slowestHoverOpenSeconds, "hoverOpenDelay"); }

// How many times the app's log says the hover gate made a decision: "expanded" when the hover
// opened the list, "collapsed" when the list folded after the pointer left.
inline int hoverGateDecisions(const std::string& log, std::string_view decision) {
    return timesLogged(log, "hover gate decision=" + std::string(decision) + " ");
}

} // namespace torvel::testing
