#pragma once

#include "TorvelCore/List/SessionListSection.h"
#include "TorvelCore/Panel/PanelStrings.h"

#include <string>
#include <string_view>
#include <vector>

// What a folded group's strip shows: a dot per session by status and the summary it reads out.
namespace torvel::CollapsedStripFace {

inline constexpr std::size_t maxDots = 10;

struct Dot {
    bool filled = false;
    // The theme token of its colour.
    std::string_view colour;
    bool glow = false;

    bool operator==(const Dot&) const = default;
};

// Working (filled, glowing), pending, idle, then done (hollow), the first ten only.
std::vector<Dot> dots(const SessionListView::Section& section);
// "›" alone for an empty group, the session count while no card has a status bucket, else the
// done, open, pending, working and priority terms joined by " · ", each followed by " ›".
std::string summary(const SessionListView::Section& section, const PanelStrings& strings);

} // namespace torvel::CollapsedStripFace
