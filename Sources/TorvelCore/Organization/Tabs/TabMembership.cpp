/*
 * Looks up a tab's id set and makes adjusted copies of a membership in which chosen cards are put
 * under given tabs. Both adjustments copy the whole membership and run each listed id through one
 * shared helper, so the original stays unchanged.
 */
#include "TorvelCore/Organization/Tabs/TabMembership.h"

#include <algorithm>
#include <iterator>

namespace torvel {

const std::set<std::string>& TabMembership::ids(PanelTab tab) const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::set<std::string> none;
    switch (tab) {
    case PanelTab::all: return none;
    case PanelTab::working: return working;
    case PanelTab::pending: return pending;
    case PanelTab::done: return done;
    case PanelTab::priority: return priority;
    }
    return none;
}

namespace {

// Puts `id` in exactly the sets of `tabs`; with `onlyMembers`, an id in no set is left alone.
void moveTo(TabMembership& membership, const std::string& id, const std::set<PanelTab>& tabs, bool onlyMembers) {
    // The two arrays are parallel: the same index must mean the same tab in both, and the loop
    // below relies on their length of 4.
    std::set<std::string>* sets[] = {&membership.working, &membership.pending, &membership.done, &membership.priority};
    const PanelTab kinds[] = {PanelTab::working, PanelTab::pending, PanelTab::done, PanelTab::priority};
    if (onlyMembers && std::none_of(std::begin(sets), std::end(sets), [&](const auto* set) { return set->contains(id); })) {
        return;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (tabs.contains(kinds[i])) {
            sets[i]->insert(id);
        } else {
            sets[i]->erase(id);
        }
    }
}

} // namespace

TabMembership TabMembership::holding(const std::map<std::string, std::set<PanelTab>>& held) const {
    TabMembership result = *this;
    for (const auto& [id, tabs] : held) {
        // An empty tab set is skipped here, since moveTo would otherwise erase the id from all
        // four sets.
        if (!tabs.empty()) moveTo(result, id, tabs, true);
    }
    return result;
}

TabMembership TabMembership::retaining(const std::map<std::string, std::set<PanelTab>>& retained) const {
    TabMembership result = *this;
    for (const auto& [id, tabs] : retained) moveTo(result, id, tabs, false);
    return result;
}

} // namespace torvel
