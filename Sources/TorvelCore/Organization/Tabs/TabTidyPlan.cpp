/*
 * Splits the cards of one tab into those to archive and a count of those that stay, giving no plan
 * at all for a tab that cannot be tidied; an empty tab still yields a plan.
 */
#include "TorvelCore/Organization/Tabs/TabTidyPlan.h"

namespace torvel {

std::optional<TabTidyPlan> tabTidyPlan(const TabMembership& membership, const std::set<std::string>& pinned,
                                       PanelTab tab) {
    if (tab != PanelTab::pending && tab != PanelTab::done) return std::nullopt;
    TabTidyPlan plan;
    plan.tab = tab;
    for (const std::string& id : membership.ids(tab)) {
        if (membership.priority.contains(id) || pinned.contains(id)) {
            ++plan.staying;
        } else {
            plan.archivable.push_back(id);  // the set is ordered, so the list is ascending
        }
    }
    return plan;
}

} // namespace torvel
