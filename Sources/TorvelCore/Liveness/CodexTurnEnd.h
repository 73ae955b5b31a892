#pragma once

#include "TorvelCore/Support/Time.h"

namespace torvel {

// The last finished, aborted or failed turn of a Codex rollout.
struct CodexTurnEnd {
    TimePoint at{};
    bool interrupted = false;  // aborted or failed rather than completed

    bool operator==(const CodexTurnEnd&) const = default;
};

} // namespace torvel
