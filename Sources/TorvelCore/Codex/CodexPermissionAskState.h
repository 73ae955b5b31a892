#pragma once

#include "TorvelCore/Codex/CodexPermissionAsk.h"

#include <string>
#include <vector>

namespace torvel {

// Every permission ask still without an output (oldest first) and the calls answered in a read.
struct CodexPermissionAskState {
    std::vector<CodexPermissionAsk> standing;
    std::vector<std::string> answered;

    bool operator==(const CodexPermissionAskState&) const = default;
};

} // namespace torvel
