/*
 * Keeps the user's order of group labels as a plain list in which a label's position is its rank,
 * and works out the list that results when one label is dropped at a new place. A move never edits
 * the order it is called on. It builds a new list from the labels on screen and the stored labels
 * that are hidden now, cuts that list to `capacity`, and passes it through the constructor that
 * removes repeats.
 */
#include "TorvelCore/Organization/Grouping/PanelGroupOrder.h"

#include "TorvelCore/Organization/Document/OrganizationRank.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

namespace torvel {

PanelGroupOrder::PanelGroupOrder(std::vector<std::string> given) {
    std::unordered_set<std::string> seen;
    labels.reserve(given.size());
    for (std::string& label : given) {
        // `insert` copies the label into `seen` before the move empties it, so the test has to
        // come first. {"a", "b", "a"} becomes {"a", "b"}.
        if (seen.insert(label).second) labels.push_back(std::move(label));
    }
}

const PanelGroupOrder& PanelGroupOrder::none() {
    static const PanelGroupOrder empty;
    return empty;
}

std::size_t PanelGroupOrder::rank(std::string_view label) const {
    const auto found = std::find(labels.begin(), labels.end(), label);
    return found == labels.end() ? unranked : static_cast<std::size_t>(found - labels.begin());
}

PanelGroupOrder PanelGroupOrder::moved(const std::string& label, long long index,
                                       const std::vector<std::string>& among) const {
    auto first = std::find(among.begin(), among.end(), label);
    if (first == among.end()) return *this;
    // The label leaves the list before the index is clamped, so `index` counts places among the
    // other labels. With A, B, C drawn, moving A to 1 gives B, A, C; an index of 9 puts it last
    // and a negative one first.
    std::vector<std::string> drawn = among;
    drawn.erase(drawn.begin() + (first - among.begin()));
    const long long clamped = std::clamp<long long>(index, 0, static_cast<long long>(drawn.size()));
    drawn.insert(drawn.begin() + clamped, label);

    const std::set<std::string> drawnSet(drawn.begin(), drawn.end());
    std::vector<std::string> leading;
    std::map<std::string, std::vector<std::string>> attached;
    const std::string* lastDrawn = nullptr;
    // With A, h, B stored and only A and B drawn, h is filed under A, so moving A behind B gives
    // B, A, h. Hidden labels ahead of the first drawn one have nothing to follow and stay at the
    // front.
    for (const std::string& stored : labels) {
        if (drawnSet.count(stored)) {
            lastDrawn = &stored;
        } else if (lastDrawn) {
            attached[*lastDrawn].push_back(stored);
        } else {
            leading.push_back(stored);
        }
    }

    struct Entry {
        std::string label;
        bool hidden;
    };
    std::vector<Entry> list;
    for (const std::string& hidden : leading) list.push_back({hidden, true});
    for (const std::string& shown : drawn) {
        list.push_back({shown, false});
        const auto followers = attached.find(shown);
        if (followers == attached.end()) continue;
        for (const std::string& hidden : followers->second) list.push_back({hidden, true});
        // A drawn label listed twice carries its followers once.
        attached.erase(followers);
    }

    // Hidden labels are given up first, from the end, and only until the list fits: 50 entries
    // with three hidden lose the last two hidden ones. Walking backwards keeps `at` valid, because
    // an erase shifts only entries already visited.
    for (std::size_t at = list.size(); list.size() > capacity && at-- > 0;) {
        if (list[at].hidden) list.erase(list.begin() + static_cast<long>(at));
    }
    // Too many drawn groups: the cut spares the moved label, or the user's drop would be lost.
    for (std::size_t at = list.size(); list.size() > capacity && at-- > 0;) {
        if (list[at].label != label) list.erase(list.begin() + static_cast<long>(at));
    }

    std::vector<std::string> result;
    result.reserve(list.size());
    for (Entry& entry : list) result.push_back(std::move(entry.label));
    // The constructor also drops repeats that came in through `among`, so the result can end up
    // shorter than the cut left it.
    return PanelGroupOrder(std::move(result));
}

} // namespace torvel
