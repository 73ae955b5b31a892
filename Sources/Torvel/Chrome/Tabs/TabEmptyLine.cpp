/*
 * Picks the sentence for a selection that shows no cards, checking All first, then several tabs,
 * then the single tab.
 */
#include "Torvel/Chrome/Tabs/TabEmptyLine.h"

namespace torvel {

std::string TabEmptyLine::words(const TabSelection& selection, const TextLookup& string) {
    if (selection.isAll()) return "";
    if (selection.tabs.size() > 1) return string("tab_empty_union");
    // Reading the first tab needs a non-empty selection, so the All check has to come before this.
    switch (*selection.tabs.begin()) {
    case PanelTab::working: return string("tab_empty_working");
    case PanelTab::pending: return string("tab_empty_pending");
    case PanelTab::done: return string("tab_empty_done");
    case PanelTab::priority: return string("tab_empty_priority");
    case PanelTab::all: break;  // a selection never holds All
    }
    return "";
}

} // namespace torvel
