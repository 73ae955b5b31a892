#pragma once

#include "TorvelCore/List/CardFrameStore.h"
#include "TorvelCore/List/ListCardFacts.h"
#include "TorvelCore/List/SessionListSection.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

// The heights the list charges to the panel's height layout before anything is measured.
namespace torvel::SessionListView {

struct PlateChargeInput {
    // The plate's cards; none when there is no plate.
    std::optional<std::vector<std::string>> ids;
    // One of the plate's cards is engaged (its menu or a popover is open).
    bool engaged = false;
    // The scroll decision of the last rebuild, none before the first.
    std::optional<bool> lastPlateScrolls;
    bool showSubagentsBox = true;
    // Subagents drawn under the creature with words, whose grid may wrap.
    bool subagentsUnderCreatureWithWords = false;
    // The plate's drawn height with these cards, once its view measured it: what the window must
    // hold, whatever the counts estimate.
    std::optional<double> measuredHeight;
};

struct PlateCharge {
    double charge = 0;
    bool heldInline = false;
    // The summed well reveal of the plate's cards now, and once their wells finished opening.
    double reveal = 0;
    double settledReveal = 0;
    int rows = 0;

    bool operator==(const PlateCharge&) const = default;
};

inline constexpr double plateCap = 263;
inline constexpr double plateCardCharge = 76;
inline constexpr double wellCharge = 145;
inline constexpr double failureBannerCharge = 107;

PlateCharge plateCharge(const PlateChargeInput& input, const CardFactsLookup& facts);
// Whether the plate scrolls inside its own viewport; an engaged plate keeps its last decision.
bool plateScrolls(const PlateChargeInput& input, const PlateCharge& charge, double plateCeiling);

struct FirstRestCardInput {
    std::vector<Section> rest;
    std::set<std::string> collapsedGroups;
    bool showSubagentsBox = true;
};

// The height from under the plate down to the bottom of the first resting card: measured when
// the frame store has the card, estimated from its content otherwise. Records the card looked
// up as the frame store's charge.
double firstRestCardCharge(const FirstRestCardInput& input, CardFrameStore& frames, const CardFactsLookup& facts);
// A card's height from its content alone, before it was ever measured.
double cardHeightEstimate(const ListCardFacts& card, bool showSubagentsBox);

} // namespace torvel::SessionListView
