/*
 * Holds the fixed grouping of settings pages for the sidebar, built on first use and shared by
 * later callers.
 */
#include "TorvelCore/SettingsUI/SidebarGroup.h"

namespace torvel {

const std::vector<SidebarGroup>& SidebarGroup::sidebarGroups() {
    using enum SettingsPage;
    // The vector is never deleted, so references to it stay valid even while other static objects
    // are destroyed at exit.
    static const auto* groups = new std::vector<SidebarGroup>{
        {std::nullopt, {general, mascots, appearance, cards, notifications, sound}},
        {std::nullopt, {agents, usage, advanced}},
        {std::nullopt, {about}},
    };
    return *groups;
}

} // namespace torvel
