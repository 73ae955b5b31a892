#pragma once

#include "Torvel/Store/IslandSurface.h"
#include "TorvelCore/Session/CardRevisions.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Engine/StatusInput.h"
#include "TorvelCore/Status/StatusRemovalReason.h"
#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Support/TorvelClock.h"

#include <map>
#include <string>

namespace torvel {

// The store's shared state as its components reach it: the cards, the engine's input on one card,
// the store's now, what the island shows, and the store operation that announces what it touched
// once. The store owns the state and is the one implementation; a component's host hands this out.
class StoreCards {
public:
    using Sessions = std::map<std::string, SessionSnapshot>;

    virtual ~StoreCards() = default;

    // Reading never announces.
    virtual const Sessions& sessionMap() const = 0;
    // The card of that id, or null.
    virtual const SessionSnapshot* card(const std::string& sessionId) const = 0;
    // The one card a write is for: only its revision moves. Null when there is no such card.
    virtual SessionSnapshot* writableSession(const std::string& sessionId) = 0;
    // A write that named no one card: every card's revision moves.
    virtual void touchSessions() = 0;
    // Each card's revision, which moves whenever the card may have changed.
    virtual const CardRevisions& cardRevisions() const = 0;
    // Runs the engine's input on the card.
    virtual void promptInput(const StatusInput& input, const std::string& sessionId) = 0;
    virtual void removeSession(const std::string& sessionId, StatusRemovalReason reason) = 0;

    virtual TimePoint now() const = 0;
    virtual const TorvelClock& clock() const = 0;

    virtual const IslandSurface& surface() const = 0;
    // Runs the surface's change handling after every assignment, also of an equal value.
    virtual void setSurface(IslandSurface surface) = 0;

    // Store operations nest; what the outermost one touched is announced when it ends.
    // `StoreOperation` pairs the two.
    virtual void beginOperation() = 0;
    virtual void endOperation() = 0;
};

} // namespace torvel
