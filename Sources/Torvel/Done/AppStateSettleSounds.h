#pragma once

#include "Torvel/Done/SettleSounds.h"
#include "Torvel/Store/StoreTopic.h"

namespace torvel {

// The store's settle, turn and failure sounds (Done/SettleSounds.h, Done/AppState+SettleSounds.cpp).
class AppStateSettleSounds : public StoreTopic<AppStateSettleSounds> {
public:
    SettleSounds settleSounds{settleSoundsHost()};

private:
    // Only gathers callbacks: it reads nothing of the store, which is still being built.
    SettleSounds::Host settleSoundsHost();
};

} // namespace torvel
