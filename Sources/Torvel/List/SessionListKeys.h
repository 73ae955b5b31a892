#pragma once

#include "Torvel/Herdr/HerdrWorkspaceFeed.h"
#include "Torvel/List/SessionListReads.h"
#include "TorvelCore/List/ListCardKey.h"
#include "TorvelCore/Session/MovedCardsCursor.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace torvel {

class CardIdSets;
class PanelArrangement;
class StoreCards;

// The list-facing facts the session list last rebuilt from: a key per card, taken again only
// for the cards whose revision moved, and the store's card sets that follow the clock as well as
// the cards. A store turn whose facts all stand still owes the list no rebuild.
class SessionListKeys {
public:
    // What a take reads of the store.
    struct StoreReads {
        const StoreCards& cards;
        const PanelArrangement& arrangement;
        const CardIdSets& cardSets;
        const HerdrWorkspaceFeed& workspaces;
    };

    // Takes the facts as they stand now and says whether any moved since the last take. The
    // first take always moves.
    bool take(const StoreReads& store, const SessionListReads& reads);
    // Forgets every fact, so that the next take moves.
    void forget();

private:
    struct Card {
        std::uint64_t revision = 0;
        SessionListView::ListCardKey key;
        double wellReveal = 0;
        double settledWellReveal = 0;
    };
    std::map<std::string, Card> cards;
    std::set<std::string> hidden;
    std::set<std::string> sealed;
    std::set<std::string> pending;
    SharedWorkspaceLabels workspaceLabels;
    MovedCardsCursor cursor;
    bool taken = false;
};

} // namespace torvel
