#include "TorvelCore/Approvals/JumpCheckPlan.h"

namespace torvel {

JumpCheckPlan JumpCheckPlan::make(const JumpOutcome& outcome, bool autoCollapseAfterSessionJump, bool sessionIsRemote) {
    if (outcome.kind() == JumpOutcome::Kind::notApplicable) return {};
    if (!autoCollapseAfterSessionJump || sessionIsRemote) return {};
    const std::optional<std::string> via = outcome.via();
    if (via == "herdr") return {Kind::landedAtOnce, {}};
    JumpCheckPlan plan{Kind::poll, {0.12, 0.32, 0.64}};
    // The desktop app's window takes longer to come forward.
    if (via == "claude-app" || via == "claude-chat-link") {
        plan.waits.push_back(1.0);
        plan.waits.push_back(2.0);
    }
    return plan;
}

} // namespace torvel
