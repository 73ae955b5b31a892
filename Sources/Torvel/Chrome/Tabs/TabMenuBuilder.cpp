/*
 * Turns a tidy plan into a one-item menu whose title comes from TabMenuWords.
 */
#include "Torvel/Chrome/Tabs/TabMenuBuilder.h"

#include "Torvel/Chrome/Tabs/TabMenuWords.h"

namespace torvel::TabMenuBuilder {

std::vector<MenuItem> build(const TabTidyPlan& plan, const TextLookup& string, std::function<void(PanelTab)> onArchive) {
    const PanelTab tab = plan.tab;
    // The action keeps its own copies of the tab and callback, so it needs neither the plan nor
    // the caller afterwards.
    MenuItem item = MenuItem::command(TabMenuWords::title(plan, string), [tab, onArchive = std::move(onArchive)] {
        if (onArchive) onArchive(tab);
    });
    item.enabled = !plan.archivable.empty();
    return {std::move(item)};
}

} // namespace torvel::TabMenuBuilder
