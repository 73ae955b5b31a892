/*
 * Plain functions over the roster and the cards, without state of their own: one folds rows into a
 * map by pane, one falls back on that map for an ordered list, and one judges whether a session's
 * cards have all ended.
 */
#include "TorvelCore/Herdr/HerdrRosterViews.h"

namespace torvel::HerdrRosterViews {

RowsByPane byPane(const std::vector<HerdrWitnessAgent>& rows) {
    RowsByPane panes;
    for (const HerdrWitnessAgent& row : rows) panes.insert_or_assign(row.paneID, row);
    return panes;
}

std::vector<HerdrWitnessAgent> orderedRosterRows(const std::vector<HerdrWitnessAgent>& roster, const RowsByPane& panes) {
    if (!roster.empty()) return roster;
    std::vector<HerdrWitnessAgent> rows;
    rows.reserve(panes.size());
    for (const auto& [pane, row] : panes) rows.push_back(row);
    return rows;
}

bool isDeadPerIsland(const std::set<std::string>& carrierKeys, const Sessions& sessions) {
    for (const std::string& key : carrierKeys) {
        const auto found = sessions.find(key);
        if (found != sessions.end() && !found->second.isTombstone && !found->second.exitSealed) return false;
    }
    // Also reached when the key set is empty or none of its keys has a card.
    return true;
}

} // namespace torvel::HerdrRosterViews
