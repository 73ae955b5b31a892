#include "TorvelCore/Organization/Tabs/TabMembership.h"

#include <algorithm>
#include <iterator>

namespace torvel {

const std::set<std::string>& TabMembership::ids(PanelTab tab) const {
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

TabMembership TabMembership::holding(const std::map<std::string, std::set<PanelTab>>& held) const {
    TabMembership result = *this;
    for (const auto& [id, tabs] : held) {
        if (tabs.empty()) continue;
        std::set<std::string>* sets[] = {&result.working, &result.pending, &result.done, &result.priority};
        const PanelTab kinds[] = {PanelTab::working, PanelTab::pending, PanelTab::done, PanelTab::priority};
        const std::string& sessionId = id; // clang 14 cannot capture a structured binding
        if (std::none_of(std::begin(sets), std::end(sets), [&](const auto* set) { return set->contains(sessionId); })) continue;
        for (std::size_t i = 0; i < 4; ++i) {
            if (tabs.contains(kinds[i])) {
                sets[i]->insert(id);
            } else {
                sets[i]->erase(id);
            }
        }
    }
    return result;
}

} // namespace torvel
