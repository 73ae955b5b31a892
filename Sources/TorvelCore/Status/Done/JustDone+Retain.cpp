/*
 * Puts engaged cards back into a copy of the panel, each by the kind of place remembered for it: a
 * group, the pinned plate or neither. A card is first taken out of the other lists and then
 * inserted at its old index, so it is not drawn twice. Cards without a group or plate go into the
 * block unless a group lists them.
 */
#include "TorvelCore/Status/Done/JustDone.h"

#include <algorithm>
#include <cstddef>

namespace torvel::JustDone {

namespace {

// Keeps a remembered index usable after the list has shrunk: with 3 entries, -1 gives 0 and 7
// gives 3, which inserts at the end.
std::size_t clampedIndex(int index, std::size_t size) {
    if (index <= 0) return 0;
    return std::min(static_cast<std::size_t>(index), size);
}

// Removes the id from every group (the one named `except` aside) and drops groups it empties.
void removeFromGroups(std::vector<PanelGroup>& groups, const std::string& id, const std::string* except) {
    for (auto group = groups.begin(); group != groups.end();) {
        if (except && group->header == *except) {
            ++group;
            continue;
        }
        const std::size_t before = group->ids.size();
        std::erase(group->ids, id);
        // A group that was already empty before the removal stays; only one that lost its last
        // card here goes.
        if (group->ids.empty() && before != 0) {
            group = groups.erase(group);
        } else {
            ++group;
        }
    }
}

void mountInGroup(PanelGroups& panel, const std::string& id, const RetainedPlace::Group& place) {
    std::erase(panel.pinned, id);
    // The card's own group is spared, since dropping it when this is its only card would lose the
    // group's present position.
    removeFromGroups(panel.groups, id, &place.header);
    const auto group = std::find_if(panel.groups.begin(), panel.groups.end(),
                                    [&](const PanelGroup& g) { return g.header == place.header; });
    if (group != panel.groups.end()) {
        // Taken out before the row is clamped, so the row counts among the other cards: c with row
        // 1 in a, b, c gives a, c, b.
        std::erase(group->ids, id);
        const auto at = group->ids.begin() + static_cast<std::ptrdiff_t>(clampedIndex(place.row, group->ids.size()));
        group->ids.insert(at, id);
        return;
    }
    const auto at = panel.groups.begin() + static_cast<std::ptrdiff_t>(clampedIndex(place.seat, panel.groups.size()));
    panel.groups.insert(at, PanelGroup{place.header, {id}});
}

void mountOnPlate(PanelGroups& panel, const std::string& id, const RetainedPlace::Plate& place) {
    removeFromGroups(panel.groups, id, nullptr);
    // A card still pinned keeps its present position; the remembered row serves only one that has
    // left the plate.
    if (std::find(panel.pinned.begin(), panel.pinned.end(), id) != panel.pinned.end()) return;
    const auto at = panel.pinned.begin() + static_cast<std::ptrdiff_t>(clampedIndex(place.row, panel.pinned.size()));
    panel.pinned.insert(at, id);
}

} // namespace

Retained retain(const PanelGroups& panel, const std::map<std::string, RetainedPlace>& places) {
    Retained retained{panel, {}};
    // The map is in ascending id order already.
    for (const auto& entry : places) {
        const std::string& id = entry.first;
        const RetainedPlace& place = entry.second;
        if (const auto* group = std::get_if<RetainedPlace::Group>(&place.mount)) {
            mountInGroup(retained.panel, id, *group);
        } else if (const auto* plate = std::get_if<RetainedPlace::Plate>(&place.mount)) {
            mountOnPlate(retained.panel, id, *plate);
        } else {
            const bool grouped = std::any_of(retained.panel.groups.begin(), retained.panel.groups.end(),
                                             [&](const PanelGroup& g) {
                                                 return std::find(g.ids.begin(), g.ids.end(), id) != g.ids.end();
                                             });
            if (grouped) continue;
            std::erase(retained.panel.pinned, id);
            retained.block.insert(id);
        }
    }
    return retained;
}

} // namespace torvel::JustDone
