#pragma once

#include "Torvel/Store/StoreCards.h"
#include "TorvelCore/Status/Engine/StatusConstants.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"

#include <string>
#include <utility>
#include <vector>

namespace torvel::testing {

// The shared state a component reads and writes, without a store: the cards in the test's hands
// on a clock it sets, written the way the store writes them (a one-card write moves that card's
// revision, a card added or gone moves every one). The engine's input runs on the card and its
// side effects are kept, not carried out; a removal is kept with its reason.
class FakeStoreCards final : public StoreCards {
public:
    SessionSnapshot& addCard(const std::string& id) {
        revisions.bumpAll();
        return map.insert_or_assign(id, SessionSnapshot(nowValue, clockValue)).first->second;
    }
    void advance(double seconds) { nowValue = addingSeconds(nowValue, seconds); }

    const Sessions& sessionMap() const override { return map; }
    const SessionSnapshot* card(const std::string& sessionId) const override {
        const auto found = map.find(sessionId);
        return found == map.end() ? nullptr : &found->second;
    }
    SessionSnapshot* writableSession(const std::string& sessionId) override {
        const auto found = map.find(sessionId);
        if (found == map.end()) return nullptr;
        revisions.bump(sessionId);
        return &found->second;
    }
    void touchSessions() override { revisions.bumpAll(); }
    const CardRevisions& cardRevisions() const override { return revisions; }
    void promptInput(const StatusInput& input, const std::string& sessionId) override {
        if (SessionSnapshot* card = writableSession(sessionId)) {
            StatusEngine::Effects more = engine.apply(input, *card);
            effects.insert(effects.end(), more.begin(), more.end());
        }
    }
    void removeSession(const std::string& sessionId, StatusRemovalReason reason) override {
        if (map.erase(sessionId) == 0) return;
        revisions.bumpAll();
        removed.emplace_back(sessionId, reason);
    }

    TimePoint now() const override { return nowValue; }
    const TorvelClock& clock() const override { return clockValue; }

    const IslandSurface& surface() const override { return surfaceValue; }
    void setSurface(IslandSurface surface) override { surfaceValue = std::move(surface); }

    void beginOperation() override { ++operationDepth; }
    void endOperation() override { --operationDepth; }

    TimePoint nowValue = timePointFromSecondsSince1970(1'738'314'300);
    TorvelClock clockValue{[this] { return nowValue; }};
    StatusEngine engine{clockValue, StatusConstants::standard()};
    Sessions map;
    CardRevisions revisions;
    IslandSurface surfaceValue = IslandSurface::collapsed();
    StatusEngine::Effects effects;
    std::vector<std::pair<std::string, StatusRemovalReason>> removed;
    // The store operations open now; none once a component's work is through.
    int operationDepth = 0;
};

} // namespace torvel::testing
