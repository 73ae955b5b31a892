#pragma once

#include "Torvel/Store/StoreTopic.h"

#include <memory>

namespace torvel {

class PanelArrangement;

// The store's placement (Store/Cards/AppState+Placement.cpp).
class AppStatePlacement : public StoreTopic<AppStatePlacement> {
public:
    // The panel's arrangement: the organisation copies, card moves, pins, homes and arrange undo.
    PanelArrangement& arrangement() { return *arrangementValue; }
    const PanelArrangement& arrangement() const { return *arrangementValue; }

    // Made by the store's constructor, once the organisation it reads is in place.
    std::unique_ptr<PanelArrangement> makeArrangement();

    std::unique_ptr<PanelArrangement> arrangementValue;
};

} // namespace torvel
