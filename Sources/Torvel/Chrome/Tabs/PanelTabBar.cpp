/*
 * Works out what the tab row shows from the bar's fields and looks up its words through the given
 * text lookup. `tabs` builds one model for each shown tab with the static helpers, which can also
 * be called alone. `press` computes the next selection and hands it back, leaving the current one
 * as it was, so the caller has to store the result.
 */
#include "Torvel/Chrome/Tabs/PanelTabBar.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/Chrome/Tabs/TabFace.h"
#include "Torvel/Chrome/Tabs/TabMenuWords.h"

namespace torvel {

namespace {

// The word each optional tab is known by in its keys; Priority keeps its older name.
std::string keyWord(PanelTab tab) {
    return tab == PanelTab::priority ? "parked" : std::string(PanelTabs::rawValue(tab));
}

} // namespace

std::string PanelTabBar::wordKey(PanelTab tab) {
    if (tab == PanelTab::all) return "tab_all";
    return "chip_" + keyWord(tab);
}

// The tab's own word is looked up first and then put into the help sentence, so both come from the
// same lookup. All has a sentence without a placeholder.
std::string PanelTabBar::actionHelp(PanelTab tab, bool invertClick, const TextLookup& string) {
    if (tab == PanelTab::all) return string("tab_help_all");
    return L10n::format(string(invertClick ? "tab_help_combine" : "tab_help_only"), {string(wordKey(tab))});
}

std::string PanelTabBar::hint(PanelTab tab, bool invertClick, const TextLookup& string) {
    const std::string help = actionHelp(tab, invertClick, string);
    if (tab == PanelTab::all) return help;
    return L10n::format(string("chip_meaning_tooltip_format"), {string("chip_meaning_" + keyWord(tab)), help});
}

// Walking `allCases` rather than the set gives the canonical order, and a fixed tab is shown even
// when `visible` lacks it.
std::vector<PanelTab> PanelTabBar::visibleTabsInOrder(const std::set<PanelTab>& visible) {
    std::vector<PanelTab> shown;
    for (PanelTab tab : PanelTabs::allCases) {
        if (PanelTabs::fixed().contains(tab) || visible.contains(tab)) shown.push_back(tab);
    }
    return shown;
}

std::string PanelTabBar::countText(PanelTab tab, long long count) {
    return tab == PanelTab::all ? "" : TabFace::countText(count);
}

std::string PanelTabBar::focusId(PanelTab tab) { return "tab-" + std::string(PanelTabs::rawValue(tab)); }

PanelTabBar::PressResult PanelTabBar::press(const TabSelection& current, PanelTab tab, bool combining) {
    TabSelection next = current.tapped(tab, combining);
    // Compared before `next` is moved from in the return below.
    const bool changed = next != current;
    return PressResult{std::move(next), changed};
}

std::vector<PanelTabBar::TabModel> PanelTabBar::tabs(const TextLookup& string) const {
    std::vector<TabModel> models;
    for (PanelTab tab : visibleTabsInOrder(visible)) {
        TabModel model;
        model.tab = tab;
        model.word = string(wordKey(tab));
        model.count = static_cast<long long>(membership.count(tab));
        model.countText = countText(tab, model.count);
        model.selected = selection.contains(tab);
        if (onArchiveTab) model.tidyPlan = tabTidyPlan(membership, tabPinnedIds, tab);
        // A plan with nothing to archive stays in the model but gets no title, and so no archive
        // action further down.
        if (model.tidyPlan && !model.tidyPlan->archivable.empty()) {
            model.menuTitle = TabMenuWords::title(*model.tidyPlan, string);
        }
        model.menuOpens = model.tidyPlan.has_value() && tabMenusArmed;
        model.focusId = focusId(tab);
        model.accessibilityValue = tab == PanelTab::all ? "" : std::to_string(model.count);
        model.hint = hint(tab, invertClick, string);
        // The action offers what a plain click does not: selecting the tab alone where clicks
        // combine, else adding or removing it. All gets neither.
        if (tab != PanelTab::all) {
            if (invertClick) {
                model.accessibilityActions.push_back({string("tab_ax_only"), AccessibilityAction::Effect::press, false});
            } else {
                model.accessibilityActions.push_back({string(model.selected ? "tab_ax_remove" : "tab_ax_add"),
                                                      AccessibilityAction::Effect::press, true});
            }
        }
        if (model.menuTitle) {
            model.accessibilityActions.push_back({*model.menuTitle, AccessibilityAction::Effect::archive, false});
        }
        models.push_back(std::move(model));
    }
    return models;
}

} // namespace torvel
