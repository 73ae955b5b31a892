/*
 * Gathers from the user's settings which keys point to an earlier run; a flag stored as false
 * counts the same as one never stored.
 */
#include "TorvelCore/WhatsNew/PriorRunEvidence.h"

namespace torvel {

PriorRunEvidence PriorRunEvidence::read(const UserDefaults& defaults) {
    PriorRunEvidence evidence;
    if (defaults.boolForKey(welcomeSeenKey)) evidence.presentKeys.emplace(welcomeSeenKey);
    if (defaults.boolForKey(updaterLaunchedKey)) evidence.presentKeys.emplace(updaterLaunchedKey);
    if (defaults.objectForKey(updaterLastCheckKey)) evidence.presentKeys.emplace(updaterLastCheckKey);
    return evidence;
}

} // namespace torvel
