#include "TorvelCore/Approvals/JumpCheckPlan.h"

namespace torvel {

namespace {

// Seconds before each check, taken in order.
std::vector<double> jumpValidationDelays(const std::optional<std::string>& via) {
    // The desktop app's window takes longer to come forward.
    if (via == "claude-app" || via == "claude-chat-link") return {0.12, 0.32, 0.64, 1.0, 2.0};
    return {0.12, 0.32, 0.64};
}

} // namespace

JumpCheckPlan JumpCheckPlan::make(const JumpOutcome& outcome, bool autoCollapseAfterSessionJump, bool sessionIsRemote) {
    if (outcome.kind() == JumpOutcome::Kind::notApplicable) return {};
    if (!autoCollapseAfterSessionJump || sessionIsRemote) return {};
    const std::optional<std::string> via = outcome.via();
    if (via == "herdr") return {Kind::landedAtOnce, {}};
    return {Kind::poll, jumpValidationDelays(via)};
}

} // namespace torvel
