#pragma once

#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel {

// A user interrupt seen in a Claude Code transcript.
struct ClaudeTranscriptInterrupt {
    std::optional<std::string> promptId;   // the interrupted prompt, when the line names it
    std::optional<TimePoint> occurredAt;   // the line's time stamp
    bool forToolUse = false;               // the interrupt came while a tool was in use

    bool operator==(const ClaudeTranscriptInterrupt&) const = default;
};

} // namespace torvel
