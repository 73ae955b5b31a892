#pragma once

#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Status/PromptKind.h"

#include <string>

namespace torvel {

// The panel opening for a desktop app's ask (ClaudeApp/AppState+AppAskAutoOpen.cpp).
class AppStateAppAskAutoOpen : public StoreTopic<AppStateAppAskAutoOpen> {
public:
    // A desktop app's ask just opened on the card: opens the panel on the session list when the
    // pending-ask rules allow it. Without a probe, the store's frontmost-terminal probe decides.
    void autoOpenForAppAsk(const std::string& sessionId, PromptKind kind, const TerminalProbe& isTerminalFrontmost);
    void autoOpenForAppAsk(const std::string& sessionId, PromptKind kind);
};

} // namespace torvel
