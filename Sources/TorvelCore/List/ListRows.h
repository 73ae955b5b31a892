#pragma once

#include "TorvelCore/List/ListRow.h"
#include "TorvelCore/List/SessionListSection.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel::SessionListView {

struct ListRowsInput {
    std::vector<Section> rest;
    std::set<std::string> collapsedGroups;
    // The tab lines stand under the groups while a tab is selected.
    bool tabLines = false;
    bool tabEmpty = false;
    bool tabResidue = false;
    // Completion mode with other sessions in the store: the link back to all of them.
    bool expandLink = false;
};

// The content's rows: per section its header (a strip when folded) or the just-done title, its
// card rows and the landing row of a held group; then the tab lines and the expand link.
std::vector<ListRow> listRows(const ListRowsInput& input);

} // namespace torvel::SessionListView
