#pragma once

#include "TorvelCore/List/SessionListSection.h"

#include <map>
#include <string>
#include <vector>

namespace torvel::SessionListView {

// What one drawing of the list tells the store: each group's cards in drawn order, the groups in
// order and the plate's cards. Only workspace and trailing groups count; of two sections with one
// label the first wins.
struct ListDrawReport {
    std::map<std::string, std::vector<std::string>> order;
    std::vector<std::string> groups;
    std::vector<std::string> plate;

    bool operator==(const ListDrawReport&) const = default;

    static ListDrawReport of(const std::vector<Section>& sections);
};

} // namespace torvel::SessionListView
