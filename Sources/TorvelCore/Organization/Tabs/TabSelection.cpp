/*
 * Holds the rules for choosing tabs, for switching focus on and off, and for turning a selection
 * into text and back. Each operation returns a new selection, and those built from a tab set go
 * through the constructor that removes `all`, so an empty set is the one form of All.
 */
#include "TorvelCore/Organization/Tabs/TabSelection.h"

#include "TorvelCore/Text/Text.h"

namespace torvel {

// The parameter hides the member and has been moved from, so the erase must go through `this`.
TabSelection::TabSelection(std::set<PanelTab> tabs) : tabs(std::move(tabs)) { this->tabs.erase(PanelTab::all); }

TabSelection TabSelection::fromStorageString(std::string_view storageString) {
    std::set<PanelTab> tabs;
    for (const std::string& piece : Text::split(storageString, ',', true)) {
        if (const auto tab = PanelTabs::fromRaw(Text::trimmed(piece))) tabs.insert(*tab);
    }
    return TabSelection(std::move(tabs));
}

TabSelection TabSelection::migrated(bool focusLens, bool showsWorking, bool showsPending, bool showsPriority) {
    if (!focusLens) return all();
    std::set<PanelTab> tabs;
    if (showsWorking) tabs.insert(PanelTab::working);
    if (showsPending) tabs.insert(PanelTab::pending);
    if (showsPriority) tabs.insert(PanelTab::priority);
    return TabSelection(std::move(tabs));
}

bool TabSelection::contains(PanelTab tab) const {
    if (tab == PanelTab::all) return isAll();
    return tabs.contains(tab);
}

TabSelection TabSelection::tapped(PanelTab tab, bool combining) const {
    if (tab == PanelTab::all) return all();
    if (combining && !isAll()) {
        std::set<PanelTab> toggled = tabs;
        // The erase reports whether the tab was there, so one step tests and removes it. Switching
        // off the last tab leaves the empty set, which is All.
        if (!toggled.erase(tab)) toggled.insert(tab);
        return TabSelection(std::move(toggled));
    }
    return TabSelection({tab});
}

TabSelection TabSelection::sanitized(const std::set<PanelTab>& visible) const {
    std::set<PanelTab> kept;
    for (PanelTab tab : tabs) {
        // Fixed tabs are kept even when `visible` lacks them.
        if (visible.contains(tab) || PanelTabs::fixed().contains(tab)) kept.insert(tab);
    }
    return TabSelection(std::move(kept));
}

TabSelection TabSelection::focus(const std::set<PanelTab>& visible) {
    std::set<PanelTab> tabs{PanelTab::working};
    if (visible.contains(PanelTab::priority)) tabs.insert(PanelTab::priority);
    return TabSelection(std::move(tabs));
}

bool TabSelection::isFocus(const std::set<PanelTab>& visible) const { return !isAll() && *this == focus(visible); }

TabSelection TabSelection::togglingFocus(const std::set<PanelTab>& visible, const TabSelection& returningTo) const {
    if (!isFocus(visible)) return focus(visible);
    const TabSelection back = returningTo.sanitized(visible);
    // Returning to focus itself would make the toggle do nothing, so All is used instead.
    return back == focus(visible) ? all() : back;
}

TabSelection TabSelection::rememberedByFocusFlip(const std::set<PanelTab>& visible) const {
    return isFocus(visible) ? all() : sanitized(visible);
}

std::string TabSelection::storageString() const {
    std::vector<std::string> names;
    // Walks allCases, not the set, so the text follows that order whatever the set's own order is.
    for (PanelTab tab : PanelTabs::allCases) {
        if (tab != PanelTab::all && tabs.contains(tab)) names.emplace_back(PanelTabs::rawValue(tab));
    }
    return Text::join(names, ",");
}

} // namespace torvel
