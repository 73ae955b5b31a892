#pragma once

#include "TorvelCore/Organization/Tabs/PanelTab.h"

#include <set>
#include <string>
#include <string_view>

namespace torvel {

// The tabs the user has switched on. The empty set means All: nothing is filtered.
struct TabSelection {
    // Never holds `PanelTab::all`.
    std::set<PanelTab> tabs;

    TabSelection() = default;
    // Drops `all` from the given tabs.
    explicit TabSelection(std::set<PanelTab> tabs);

    // Reads the stored form: pieces between commas, trimmed of white space and line breaks, that
    // name a tab other than "all" exactly; anything else is dropped, so the worst case is All.
    static TabSelection fromStorageString(std::string_view storageString);

    static TabSelection all() { return {}; }

    // The older focus lens as a selection: All with the lens off, else the working, pending and
    // priority tabs whose switches are on.
    static TabSelection migrated(bool focusLens, bool showsWorking, bool showsPending, bool showsPriority);

    bool isAll() const { return tabs.empty(); }
    // For `all`, whether this is All; for any other tab, whether it is selected.
    bool contains(PanelTab tab) const;

    // `all` gives All; a combining click on a selection that is not All toggles the tab; any other
    // click selects the tab alone.
    TabSelection tapped(PanelTab tab, bool combining) const;

    // Keeps the tabs that are shown or always shown, so Working survives whatever is shown.
    TabSelection sanitized(const std::set<PanelTab>& visible) const;

    // Focus: Working, and Priority when that tab is shown.
    static TabSelection focus(const std::set<PanelTab>& visible);
    bool isFocus(const std::set<PanelTab>& visible) const;
    // Off focus: the focus selection. On focus: what to return to, kept to the visible tabs, or All
    // when nothing of it is left or it is the focus selection itself.
    TabSelection togglingFocus(const std::set<PanelTab>& visible, const TabSelection& returningTo) const;
    // What a focus flip remembers: All when leaving focus, else this selection kept to the visible tabs.
    TabSelection rememberedByFocusFlip(const std::set<PanelTab>& visible) const;

    // The selected tabs' raw values in canonical order, joined by "," without spaces; "" for All.
    std::string storageString() const;

    bool operator==(const TabSelection&) const = default;
};

} // namespace torvel
