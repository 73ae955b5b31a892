#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/SessionRestPhase.h"

#include <optional>

namespace torvel {

// Whether a finished card waits for a look (`pending`) or rests (`dormant`); none while it works,
// asks or is sealed. A Cowork task whose state does not come from its audit log rests.
std::optional<SessionRestPhase> sessionRestPhase(const SessionSnapshot& session, bool sealed);

} // namespace torvel
