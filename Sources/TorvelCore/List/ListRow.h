#pragma once

#include <string>

namespace torvel::SessionListView {

// One row of the list's content under the plate, keyed so that a rebuild can tell a row that
// moved from one that came or went.
struct ListRow {
    enum class Kind { header, strip, card, landing, justDoneHeader, tabEmptyLine, tabResidueLine, expandLink };

    Kind kind = Kind::card;
    // Unique in one list: a card keeps its key across groups, so moving it keeps its delegate.
    std::string key;
    // Position of the row's section among the rest sections; -1 for rows of no section.
    int section = -1;
    // The card's session id, for card rows.
    std::string sessionId;
    // The first row of its section, which sits closer under the one before it.
    bool opensSection = false;
    // The first row of the first section, which sits closest under the tab bar or the plate.
    bool opensList = false;
    // Rows of the just-done block stand on one plate: a card's place among the block's cards (-1
    // for rows outside it), and the block's last row, where the plate closes.
    int blockPlace = -1;
    bool closesBlock = false;

    bool operator==(const ListRow&) const = default;
};

} // namespace torvel::SessionListView
