#pragma once

#include "TorvelCore/Organization/Presentation/IdlePanelReason.h"

#include <string>

class QObject;

namespace torvel {

class StoreCards;
struct StoreLiveness;

// What the heartbeat needs of the store.
class HeartbeatHost {
public:
    virtual ~HeartbeatHost() = default;

    virtual StoreCards& cards() = 0;
    // The store's liveness pieces: the process watches, the running applications, the turn-end memo.
    virtual StoreLiveness& liveness() = 0;
    // The heartbeat's timer lives on the store's object; each beat is the store's cleanup.
    virtual QObject& context() = 0;
    virtual void cleanupIdleSessions() = 0;
    // The engine's end of the card's turn.
    virtual void applyTurnEnd(const std::string& sessionId, bool interrupted) = 0;

    // The Claude desktop app's presence as the panel shows it.
    virtual bool claudeStoreSignedOut() const = 0;
    virtual void setClaudeDesktopRunning(bool running) = 0;
    virtual void setIdlePanelReason(IdlePanelReason reason) = 0;
    virtual void refreshClaudeBlindNotice(bool claudeRunning, bool chatsOn, bool coworkOn) = 0;
};

} // namespace torvel
