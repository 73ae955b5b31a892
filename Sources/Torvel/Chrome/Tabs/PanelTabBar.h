#pragma once

#include "TorvelCore/Organization/Tabs/PanelTab.h"
#include "TorvelCore/Organization/Tabs/TabMembership.h"
#include "TorvelCore/Organization/Tabs/TabSelection.h"
#include "TorvelCore/Organization/Tabs/TabTidyPlan.h"
#include "Torvel/L10n/TextLookup.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The row of tabs above the session list. It owns nothing but what its creator hands in on each
// rebuild; this is the bar's model: what each tab shows, says and does.
struct PanelTabBar {
    // A custom action of a tab for assistive technologies.
    struct AccessibilityAction {
        enum class Effect { press, archive };

        std::string label;
        Effect effect = Effect::press;
        // For a press: whether it combines with the selection.
        bool combining = false;

        bool operator==(const AccessibilityAction&) const = default;
    };

    // One tab as the bar draws it.
    struct TabModel {
        PanelTab tab = PanelTab::all;
        std::string word;
        long long count = 0;
        // "" for All, which shows no count.
        std::string countText;
        bool selected = false;
        // Only for Pending and Done, and only when the bar has an archive action.
        std::optional<TabTidyPlan> tidyPlan;
        // The tidy item's title, only when there is something to archive.
        std::optional<std::string> menuTitle;
        // The right-click menu can open: a plan exists and the bar's menus are armed.
        bool menuOpens = false;
        std::string focusId;
        std::string accessibilityValue;
        std::string hint;
        std::vector<AccessibilityAction> accessibilityActions;
    };

    struct PressResult {
        TabSelection selection;
        // False when the press left the selection as it was: nothing is written or announced then.
        bool changed = false;

        bool operator==(const PressResult&) const = default;
    };

    TabMembership membership;
    // The optional tabs to show; All and Working always show.
    std::set<PanelTab> visible;
    TabSelection selection;
    // A plain click combines and a Command-click selects one tab alone.
    bool invertClick = false;
    bool tabMenusArmed = false;
    std::set<std::string> tabPinnedIds;
    // Without it no tab can be tidied.
    std::function<void(PanelTab)> onArchiveTab;

    // The shown tabs in canonical order, each with what it draws and says.
    std::vector<TabModel> tabs(const TextLookup& string) const;
    // Whether a click with the Command key held (or not) combines with the selection.
    bool combining(bool commandHeld) const { return commandHeld != invertClick; }

    static std::string wordKey(PanelTab tab);
    static std::string actionHelp(PanelTab tab, bool invertClick, const TextLookup& string);
    static std::string hint(PanelTab tab, bool invertClick, const TextLookup& string);
    // All and Working, then whichever of Pending, Done and Priority are visible, in canonical order.
    static std::vector<PanelTab> visibleTabsInOrder(const std::set<PanelTab>& visible);
    // "" for All, else the count up to 99 and "99+" above.
    static std::string countText(PanelTab tab, long long count);
    static std::string focusId(PanelTab tab);
    static PressResult press(const TabSelection& current, PanelTab tab, bool combining);
};

} // namespace torvel
