/*
 * Composes the tidy title from a tab's key family, a form chosen by the counts, and an optional
 * tail for the cards that stay.
 */
#include "Torvel/Chrome/Tabs/TabMenuWords.h"

#include "Torvel/L10n/L10n.h"

namespace torvel::TabMenuWords {

std::string title(const TabTidyPlan& plan, const TextLookup& string) {
    std::string family;
    if (plan.tab == PanelTab::pending) family = "tidy_menu_pending_";
    else if (plan.tab == PanelTab::done) family = "tidy_menu_done_";
    else return "";

    const std::size_t archivable = plan.archivable.size();
    const int staying = plan.staying;
    std::string title;
    if (archivable == 0) {
        title = string(family + "none");
    } else {
        // "all" only when it really is every card of the tab, and never for a single card.
        const std::string form = archivable >= 2 && staying == 0 ? "all" : "some";
        title = L10n::format(string(family + form), {std::to_string(archivable)});
    }
    // The tail also follows the "none" title, so a tab with nothing to archive still says how many
    // cards stay.
    if (staying >= 1) {
        const std::string stay = string(staying == 1 ? "tidy_menu_stay_one" : "tidy_menu_stay_many");
        title += " · " + L10n::format(stay, {std::to_string(staying)});
    }
    return title;
}

} // namespace torvel::TabMenuWords
