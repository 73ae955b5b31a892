/*
 * Builds the set of shown tabs from the fixed pair and three flags. Being an ordered set, it
 * iterates in the order of the enumeration, whatever order tabs were inserted in.
 */
#include "TorvelCore/Organization/Tabs/PanelTab.h"

namespace torvel::PanelTabs {

const std::set<PanelTab>& fixed() {
    static const std::set<PanelTab> tabs{PanelTab::all, PanelTab::working};
    return tabs;
}

std::set<PanelTab> visibleTabs(bool pending, bool done, bool priority) {
    // A copy, so the inserts below leave the shared fixed set unchanged.
    std::set<PanelTab> tabs = fixed();
    if (pending) tabs.insert(PanelTab::pending);
    if (done) tabs.insert(PanelTab::done);
    if (priority) tabs.insert(PanelTab::priority);
    return tabs;
}

} // namespace torvel::PanelTabs
