#pragma once

#include "TorvelCore/Organization/Tabs/PanelTab.h"
#include "TorvelCore/Status/Done/DoneCause.h"

#include <optional>
#include <set>
#include <string>

namespace torvel {

// A card that turned done while the list showed it, held where it was drawn.
struct JustDoneHold {
    enum class Phase {
        // Closed by its exit, waiting for the close settle.
        settling,
        // Its done moment plays.
        playing,
        // The moment is over; the card waits until the pointer leaves it.
        waitingForPointer,
    };

    DoneCause cause = DoneCause::sealed;
    // The tabs in which the card stays visible while held.
    std::set<PanelTab> tabs;
    Phase phase = Phase::playing;
    // The group whose order is frozen for the card.
    std::optional<std::string> group;

    bool operator==(const JustDoneHold&) const = default;
};

} // namespace torvel
