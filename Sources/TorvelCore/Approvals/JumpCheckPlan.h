#pragma once

#include "TorvelCore/Jump/JumpOutcome.h"

#include <vector>

namespace torvel {

// How the approval card checks that a click's jump landed: not at all, at once (a pane switch is
// done when it returns), or after each of a few growing waits.
struct JumpCheckPlan {
    enum class Kind { none, landedAtOnce, poll };

    Kind kind = Kind::none;
    std::vector<double> waits;  // seconds before each check

    // The check runs only when the user asked for it, and never for a remote session; a failed
    // jump is still watched, since the tab may come forward by itself.
    static JumpCheckPlan make(const JumpOutcome& outcome, bool autoCollapseAfterSessionJump, bool sessionIsRemote);

    bool operator==(const JumpCheckPlan&) const = default;
};

} // namespace torvel
