/*
 * Ties a session that waits on permission to its first request in the shared approval queue, and
 * copies out what the card shows and answers. The result holds a position in the queue as passed
 * in, so it must be made again once the queue changes.
 */
#include "TorvelCore/Card/CardApproval.h"

#include "TorvelCore/Status/Driver/StatusDriverAsks.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"

namespace torvel {

namespace CardApprovalRules {

std::string queueSessionId(const PermissionRequest& request) { return StatusDriverAsks::sessionKey(request.event); }

std::optional<std::size_t> approvalQueueIndex(const std::string& sessionId,
                                              const std::vector<PermissionRequest>& queue) {
    for (std::size_t index = 0; index < queue.size(); ++index) {
        if (queueSessionId(queue[index]) == sessionId) return index;
    }
    return std::nullopt;
}

} // namespace CardApprovalRules

std::optional<CardApproval> CardApproval::make(const SessionSnapshot& session, const std::string& sessionId,
                                               const std::vector<PermissionRequest>& queue) {
    if (!session.isWaitingOnPermission()) return std::nullopt;
    const std::optional<std::size_t> index = CardApprovalRules::approvalQueueIndex(sessionId, queue);
    if (!index) return std::nullopt;
    const PermissionRequest& request = queue[*index];

    CardApproval approval;
    approval.queueIndex = *index;
    // For queue keys a, b, b and session b, the index is 1 and the length 3, so `position()` is 2
    // and `head()` is false.
    approval.queueLength = queue.size();
    approval.promptId = request.promptId;
    approval.toolName = request.event.toolName.value_or(session.currentTool.value_or("Unknown"));
    // Compared after the fallback above: a request that names no tool takes the current tool's
    // name and keeps the description, while a request for another tool drops it.
    if (session.currentTool && session.currentTool == approval.toolName) approval.toolDescription = session.toolDescription;
    approval.toolInput = request.event.toolInput;
    approval.foldedChild = StatusDriverRouting::isFoldedChild(request.event);
    approval.allowsPersistentApproval = request.allowsPersistentApproval;
    approval.persistenceFailed = request.persistenceFailed;
    approval.alwaysAllowRule = request.alwaysAllowRule;
    return approval;
}

} // namespace torvel
