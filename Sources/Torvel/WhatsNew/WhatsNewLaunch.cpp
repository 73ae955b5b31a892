/*
 * Supplies a prepare callback that ignores its three arguments, logs the call and answers with no
 * entry for any version.
 */
#include "Torvel/WhatsNew/WhatsNewLaunch.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

WhatsNewLaunch WhatsNewLaunch::standIn() {
    WhatsNewLaunch launch;
    launch.prepare = [](std::shared_ptr<UserDefaults>, const std::string&, bool) -> std::optional<WhatsNewEntry> {
        logStandInOnce("what's new catalogue");
        return std::nullopt;
    };
    return launch;
}

} // namespace torvel
