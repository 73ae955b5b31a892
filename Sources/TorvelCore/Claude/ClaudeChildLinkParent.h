#pragma once

#include "TorvelCore/Claude/ClaudeChildLinkProcessGeneration.h"

#include <string>

namespace torvel::ClaudeChildLink {

// The Claude Code session a child process belongs to.
struct Parent {
    std::string sessionID;
    ProcessGeneration process;  // the parent's `claude` process
    ProcessGeneration child;

    bool operator==(const Parent&) const = default;
};

} // namespace torvel::ClaudeChildLink
