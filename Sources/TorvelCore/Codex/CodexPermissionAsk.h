#pragma once

#include "TorvelCore/Codex/CodexPermissionKind.h"

#include <string>
#include <vector>

namespace torvel {

// One permission request of a Codex agent; `kinds` holds each kind at most once, network first.
struct CodexPermissionAsk {
    std::string callId;
    std::vector<CodexPermissionKind> kinds;

    bool operator==(const CodexPermissionAsk&) const = default;
};

} // namespace torvel
