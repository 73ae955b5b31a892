#pragma once

#include "TorvelCore/List/GroupingInput.h"
#include "TorvelCore/List/SessionListRules.h"
#include "TorvelCore/Organization/Tabs/TabResidue.h"

#include <vector>

namespace torvel::SessionListView {

struct Grouping {
    std::vector<Section> sections;
    // What the tab lens took away in this run.
    TabResidue residue;

    bool operator==(const Grouping&) const = default;
};

// The list's sections in display order: the plate, the just-done lane, then the groups after the
// tab lens, the limit spotlight and the view filter. Completion mode with a known card gives that
// card alone; with an unknown one the lens, the spotlight, the engaged cards and the lane are left out.
Grouping groupedSessions(const GroupingInput& input, const Sessions& sessions);

} // namespace torvel::SessionListView
