#pragma once

#include "TorvelCore/SettingsUI/SettingsPage.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// One section of the settings sidebar.
struct SidebarGroup {
    std::optional<std::string> title;
    std::vector<SettingsPage> pages;

    bool operator==(const SidebarGroup&) const = default;

    // The three untitled groups: the look and sound of the panel, the agents' pages, About.
    static const std::vector<SidebarGroup>& sidebarGroups();
};

} // namespace torvel
