/*
 * Connects the settle sounds to the store through callbacks that read it only when they are
 * called.
 */
#include "Torvel/Store/AppState.h"

namespace torvel {

SettleSounds::Host AppStateSettleSounds::settleSoundsHost() {
    SettleSounds::Host host;
    // The spelled-out return type keeps this a reference; a deduced one would return a temporary
    // copy and leave the caller's reference dangling.
    host.cards = [this]() -> const SettleSounds::Sessions& { return store().sessionStore; };
    host.hiddenIds = [this] { return store().hiddenSessionIds(); };
    host.play = [this](const std::string& soundEvent) { store().soundPlayer.handleEvent(soundEvent); };
    host.revisions = &store().cardRevisions;
    host.context = &store();
    return host;
}

} // namespace torvel
