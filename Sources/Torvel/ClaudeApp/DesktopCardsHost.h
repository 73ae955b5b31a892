#pragma once

#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/AgentActivity.h"
#include "TorvelCore/Status/Engine/SideEffect.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
#include "TorvelCore/Status/Engine/StatusInput.h"
#include "TorvelCore/Status/PromptKind.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <string>
#include <vector>

namespace torvel {

class StoreCards;

// What the desktop-app cards (Claude chats and Cowork tasks) need of the store: their cards, the
// status engine and driver, and the shared desktop-app signals. Main thread only.
class DesktopCardsHost {
public:
    using Sessions = std::map<std::string, SessionSnapshot>;

    virtual ~DesktopCardsHost() = default;

    virtual const Sessions& sessions() const = 0;
    // Writes a card back as one observable change.
    virtual void storeSession(const std::string& sessionId, SessionSnapshot card) = 0;
    virtual const StatusEngine& statusEngine() const = 0;
    // Through the status driver, which carries out the effects.
    virtual void promptInput(const StatusInput& input, const std::string& sessionId) = 0;
    // The driver's removal as an ended session; a card holding a protected ask stays.
    virtual void removeEndedSession(const std::string& sessionId) = 0;
    virtual void integrateDiscovered(const std::vector<DiscoveredSession>& records) = 0;
    virtual void executeEffect(const SideEffect& effect, const std::string& sessionId) = 0;
    // Settles the archive undo stack when its newest receipt no longer holds.
    virtual void settleArchiveUndoIfStale() = 0;
    virtual void refreshDerivedState(TimePoint now) = 0;
    // The needs-you shortcut takes the card's current ask as already standing.
    virtual void markStanding(const std::string& sessionId) = 0;
    virtual void playCoworkAsk() = 0;
    virtual void autoOpenForAppAsk(const std::string& sessionId, PromptKind kind) = 0;
    // Whether the card was restored from the archive less than `window` seconds before `now`.
    virtual bool appCardRestoreGraceHolds(const std::string& sessionId, TimePoint now, double window) const = 0;
    // Queues the card's completion when its new activity ended a turn.
    virtual void noteAppTurnEnded(const std::string& sessionId, AgentActivity before) = 0;
    virtual TimePoint now() const = 0;
    // The shared cards, for the store operation an entry point's work runs as.
    virtual StoreCards& cards() = 0;
};

} // namespace torvel
