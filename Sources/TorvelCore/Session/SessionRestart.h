#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Engine/SideEffect.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"

#include <string>
#include <vector>

namespace torvel {

// The agent started a new session under the card's key: `card` is replaced by a fresh one that
// keeps the user's marks and the records that outlive a session, the payload is read into it
// again, and the app is asked to drop the old process and look for the new one. A step of
// `reduceEvent`; `remoteAtArrival` is whether the card was remote before the restart.
void restartSession(SessionSnapshot& card, const std::string& sessionKey, const HookEvent& event,
                    const StatusEngine& engine, bool remoteAtArrival, std::vector<SideEffect>& effects);

} // namespace torvel
