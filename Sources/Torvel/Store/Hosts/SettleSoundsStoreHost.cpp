#include "Torvel/Store/Hosts/SettleSoundsStoreHost.h"

#include "Torvel/Store/Cards/CardIdSets.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/StoreServices.h"

namespace torvel {

// Only gathers callbacks: it reads nothing of the store, which is still being built.
SettleSounds::Host makeSettleSoundsHost(StoreCore& store) {
    SettleSounds::Host host;
    host.cards = [&store]() -> const SettleSounds::Sessions& { return store.sessionMap(); };
    host.hiddenIds = [&store] { return store.cardIdSets().hiddenSessionIds(); };
    host.play = [&store](const std::string& soundEvent) { store.services().soundPlayer.handleEvent(soundEvent); };
    host.revisions = &store.cardRevisions;
    host.context = &store.context();
    return host;
}

} // namespace torvel
