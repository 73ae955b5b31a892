#pragma once

#include <map>
#include <set>
#include <string>

namespace torvel {

// What the project affinity pass publishes for the grouping, card moves and the migration.
struct PanelOrganizationInventory {
    std::map<std::string, std::string> conversationKeys;  // session id to conversation storage key
    std::map<std::string, std::string> automaticHomes;    // session id to group label
    std::map<std::string, std::string> structuralLabels;  // session id to herdr label or zellij name
    std::set<std::string> availableGroups;

    bool operator==(const PanelOrganizationInventory&) const = default;
};

} // namespace torvel
