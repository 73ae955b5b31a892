#include "TorvelCore/Status/Driver/AllowReply.h"

#include "TorvelCore/Status/Driver/StatusReplies.h"

namespace torvel::AllowReply {

namespace {

constexpr std::string_view planApprovalTool = "ExitPlanMode";

} // namespace

bool standsInForUser(const HookEvent& event) { return event.toolName == planApprovalTool; }

std::string once(const HookEvent& event) {
    // Without an input there is nothing of the user's answer to carry.
    if (!standsInForUser(event) || !event.toolInput) return StatusReplies::allow();
    return StatusReplies::askUserQuestionAllow(*event.toolInput);
}

} // namespace torvel::AllowReply
