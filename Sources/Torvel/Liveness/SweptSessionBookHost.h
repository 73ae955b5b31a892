#pragma once

#include "Torvel/Persistence/SweptSessionMemory.h"
#include "TorvelCore/Process/ProcessIdentity.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace torvel {

// What the swept-session memory needs of the store and the machine.
struct SweptSessionBookHost {
    // The pid's identity when it answers signal 0 and has not ended.
    std::function<std::optional<ProcessIdentity>(std::int32_t pid)> liveIdentity;
    // "Remove pending sessions after", in minutes.
    std::function<std::int64_t()> sessionTimeout;
    std::function<void(const SweptSessionMemory::Records& records)> save;
    std::function<void(const std::string& line)> log;
};

} // namespace torvel
