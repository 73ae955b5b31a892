/*
 * Builds the label list without repeats; each label is copied into the seen set before it is moved
 * into the list.
 */
#include "TorvelCore/Organization/PanelGroupOrder.h"

#include <unordered_set>

namespace torvel {

PanelGroupOrder::PanelGroupOrder(std::vector<std::string> given) {
    std::unordered_set<std::string> seen;
    labels.reserve(given.size());
    for (std::string& label : given) {
        if (seen.insert(label).second) labels.push_back(std::move(label));
    }
}

} // namespace torvel
