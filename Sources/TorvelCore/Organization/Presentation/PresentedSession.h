/*
 * Holds the derived presentation of one card as a plain value, whose equality lets a caller tell
 * whether anything shown has changed.
 */
#pragma once

#include "TorvelCore/Organization/Tabs/PanelTab.h"
#include "TorvelCore/Panel/PanelTerm.h"

#include <optional>
#include <set>

namespace torvel {

enum class PresentedCircle { none, ring, waiting, tick, seal };

// Only the two finished circles, tick and seal, are filled.
constexpr bool isFilled(PresentedCircle circle) { return circle == PresentedCircle::tick || circle == PresentedCircle::seal; }

// The whole presentation of one card.
struct PresentedSession {
    // Empty when the card shows no state word.
    std::optional<PanelTerm> word;
    PresentedCircle circle = PresentedCircle::ring;
    bool isPresentedDone = false;
    bool countsAsActive = false;
    // Never lists `all`.
    std::set<PanelTab> tabMembership;

    bool operator==(const PresentedSession&) const = default;
};

} // namespace torvel
