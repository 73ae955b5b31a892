#pragma once

#include "Torvel/Jump/TerminalProbe.h"
#include "TorvelCore/Status/PromptKind.h"

#include <string>

namespace torvel {

class AppAskAutoOpenHost;

// The panel opening for a desktop app's ask.
class AppAskAutoOpen {
public:
    explicit AppAskAutoOpen(AppAskAutoOpenHost& host) : host(host) {}

    // A desktop app's ask just opened on the card: opens the panel on the session list when the
    // pending-ask rules allow it. Without a probe, the store's frontmost-terminal probe decides.
    void autoOpenForAppAsk(const std::string& sessionId, PromptKind kind, const TerminalProbe& isTerminalFrontmost);
    void autoOpenForAppAsk(const std::string& sessionId, PromptKind kind);

private:
    AppAskAutoOpenHost& host;
};

} // namespace torvel
