#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/PermissionRequest.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// What a card's approval rows answer and how they describe it, from the queue as it is now.
struct CardApproval {
    std::size_t queueIndex = 0;   // the card's first request in the queue
    std::size_t queueLength = 0;  // the whole queue, all sessions
    std::string promptId;
    // The request's own tool: with parallel calls or a folded child ask, the card's current tool
    // may be another one than the one being allowed.
    std::string toolName;
    // The card's tool description, only while it describes the requested tool.
    std::optional<std::string> toolDescription;
    std::optional<JSON> toolInput;
    bool foldedChild = false;
    bool allowsPersistentApproval = false;
    bool persistenceFailed = false;
    std::optional<std::string> alwaysAllowRule;  // what "Always Allow" stores for a Codex command

    // Only the queue's head is answered from a card, so requests are answered in queue order.
    bool head() const { return queueIndex == 0; }
    std::size_t position() const { return queueIndex + 1; }

    static std::optional<CardApproval> make(const SessionSnapshot& session, const std::string& sessionId,
                                            const std::vector<PermissionRequest>& queue);
};

namespace CardApprovalRules {

// The queue key of a request: its event's session id, "default" when it carries none.
std::string queueSessionId(const PermissionRequest& request);
// The 0-based place of the session's first request, none when it has none.
std::optional<std::size_t> approvalQueueIndex(const std::string& sessionId,
                                              const std::vector<PermissionRequest>& queue);

} // namespace CardApprovalRules

} // namespace torvel
