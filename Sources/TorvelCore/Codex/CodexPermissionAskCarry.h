#pragma once

#include "TorvelCore/Codex/CodexPermissionAsk.h"

#include <optional>
#include <vector>

namespace torvel {

// What survives from one read of a Codex rollout to the next. An absent `reachesPerson` (the
// turn context did not tell) is not the same as false.
struct CodexPermissionAskCarry {
    std::optional<bool> reachesPerson;
    std::vector<CodexPermissionAsk> standing;

    bool operator==(const CodexPermissionAskCarry&) const = default;
};

} // namespace torvel
