#pragma once

#include "TorvelCore/Claude/ClaudeChildLinkParent.h"

#include <string>
#include <variant>

namespace torvel {

// Whether a process is a `claude -p` child, and whether its parent still runs.
struct ClaudePrintChildVerdict {
    struct Linked {
        ClaudeChildLink::Parent parent;
        bool operator==(const Linked&) const = default;
    };
    struct Orphan {
        std::string parentSessionID;   // the parent process has exited or its pid was reused
        bool operator==(const Orphan&) const = default;
    };
    struct Unlinked {
        bool operator==(const Unlinked&) const = default;
    };
    std::variant<Linked, Orphan, Unlinked> value = Unlinked{};

    bool operator==(const ClaudePrintChildVerdict&) const = default;
};

} // namespace torvel
