#pragma once

#include "TorvelCore/CodexQuestions/CodexCLIQuestionItem.h"
#include "TorvelCore/CodexQuestions/CodexCLIRequestIdentity.h"

#include <vector>

namespace torvel {

// One request of a Codex command-line agent's "item/tool/requestUserInput" tool.
struct CodexCLIQuestion {
    CodexCLIRequestIdentity identity;
    std::vector<CodexCLIQuestionItem> questions;   // 1 to 32, in the server's order
    bool isBlocking = false;
    // The request came while its thread's first-join replay window was open: the thread was
    // already waiting on the user when it was joined, and nothing has moved it on since.
    bool isFirstJoinReplay = false;

    bool operator==(const CodexCLIQuestion&) const = default;
};

} // namespace torvel
