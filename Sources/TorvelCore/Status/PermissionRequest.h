#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Status/Driver/ReplySlot.h"
#include "TorvelCore/Status/Driver/StatusDriverPermission.h"

#include <optional>
#include <string>

namespace torvel {

// A permission ask held on a hook connection until the user, the driver or the connection
// ends it. Copies share `continuation`; the two flags live in the record the queue holds.
struct PermissionRequest {
    HookEvent event;
    ReplySlot continuation;
    std::string promptId;  // the id of the card's open prompt for this ask
    bool allowsPersistentApproval = false;
    bool persistenceFailed = false;  // the ask then stays held unanswered
    // What "Always Allow" stores for a Codex command, as the card names it ("git status --short").
    std::optional<std::string> alwaysAllowRule;

    std::optional<std::string> toolUseId() const { return event.toolUseId; }
};

static_assert(StatusDriverPermission<PermissionRequest>);

} // namespace torvel
