#pragma once

#include "TorvelCore/Process/ProcessIdentity.h"

#include <string>

namespace torvel {

// A `claude --print` run an agent-list read saw: it shows as a child agent of the card of the
// session that started it, never as a card of its own.
struct ClaudeCensusHeadlessProcess {
    std::string profile;
    ProcessIdentity process;
    std::string agentID;   // "claude-print:<pid>:<start seconds>.0"

    bool operator==(const ClaudeCensusHeadlessProcess&) const = default;
};

} // namespace torvel
