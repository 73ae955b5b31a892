/*
 * Puts the StoreCards interface over the store, so components can share the cards, the clock and
 * the surface without knowing StoreCore. It holds no copies: reads see the store's current state
 * and writes go through the store's own methods.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/StoreCards.h"

namespace torvel {

// The shared state's one implementation, over the store that owns it.
class StoreCardsFromAppState final : public StoreCards {
public:
    explicit StoreCardsFromAppState(StoreCore& store) : store(store) {}

    const Sessions& sessionMap() const override { return store.sessionStore; }
    // Returns a pointer into the store's entry, or null for an unknown id. Do not keep it past the
    // removal of that card.
    const SessionSnapshot* card(const std::string& sessionId) const override {
        const Sessions::value_type* entry = store.cardEntry(sessionId);
        return entry ? &entry->second : nullptr;
    }
    SessionSnapshot* writableSession(const std::string& sessionId) override { return store.writableSession(sessionId); }
    void touchSessions() override { store.touch(StoreCore::touchedSessions); }
    const CardRevisions& cardRevisions() const override { return store.cardRevisions; }
    void promptInput(const StatusInput& input, const std::string& sessionId) override {
        store.promptInput(input, sessionId);
    }
    void removeSession(const std::string& sessionId, StatusRemovalReason reason) override {
        store.removeSession(sessionId, reason);
    }

    TimePoint now() const override { return store.now(); }
    const TorvelClock& clock() const override { return store.statusEngine().clock(); }

    const IslandSurface& surface() const override { return store.surfaceValue; }
    void setSurface(IslandSurface surface) override { store.setSurface(std::move(surface)); }

    // Operations are the store's observations under another name. The caller must match each begin
    // with an end, as nothing here pairs them.
    void beginOperation() override { store.beginObservation(); }
    void endOperation() override { store.endObservation(); }

private:
    StoreCore& store;
};

std::unique_ptr<StoreCards> makeStoreCards(StoreCore& store) { return std::make_unique<StoreCardsFromAppState>(store); }

} // namespace torvel
