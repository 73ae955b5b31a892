#pragma once

#include "TorvelCore/Discovery/CoworkVMPresence.h"
#include "TorvelCore/Discovery/DiscoveredSession.h"

#include <string_view>
#include <vector>

namespace torvel::CoworkPresence {

// The placeholder card's id, standing for a running VM while no Cowork task card exists.
inline constexpr std::string_view presenceSessionId = "cowork:vm";

DiscoveredSession presenceRecord(const CoworkVMPresence& presence);

// The placeholder's record while the VM runs; empty otherwise. Off the main thread.
std::vector<DiscoveredSession> findActiveCoworkSessions(const CoworkVMProbe& probe);

} // namespace torvel::CoworkPresence
