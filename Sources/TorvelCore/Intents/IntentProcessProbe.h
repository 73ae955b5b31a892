#pragma once

#include "TorvelCore/Process/ProcessStatus.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace torvel {

// What the intent feed asks of an agent's process when two cards name one conversation.
struct IntentProcessProbe {
    // State and start time from one read of /proc; none when the process cannot be read.
    std::function<std::optional<ProcessStatus>(std::int32_t pid)> status;
    // 0 when signal 0 reaches the pid, else the errno it failed with.
    std::function<int(std::int32_t pid)> signalZero;

    // /proc and kill(2).
    static IntentProcessProbe system();
};

} // namespace torvel
