#pragma once

#include "TorvelCore/Liveness/RunningApplications.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/BackgroundTask.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The small pure tests the sweeps call to decide whether a card or a task may go.
namespace torvel::SweepRules {

// The tool-use ids of the tasks started at least `grace` seconds before `now`, in task order.
std::vector<std::string> reapableBackgroundTaskIds(const std::vector<BackgroundTask>& tasks, TimePoint now, double grace);
// The executable lies inside the desktop app bundle of the (normalised) source.
bool isNativeAppExecutablePath(std::string_view executablePath, std::string_view source);
// A tombstone kept only to show a usage-limit stall.
bool isStandingStallTombstone(const SessionSnapshot& card);
// The card runs in its agent's desktop app and that app is known to have quit (an unavailable
// running set concludes nothing); a card holding an unseen failure, exit-sealed or a standing
// stall tombstone stays; a bundle only guessed from the process also needs the process ended.
bool nativeAppSweepMayRemove(const SessionSnapshot& card, const RunningApplications& running,
                             const std::function<bool()>& ownProcessIsAlive);

} // namespace torvel::SweepRules
