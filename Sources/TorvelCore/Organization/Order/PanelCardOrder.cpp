/*
 * Keeps a separate card order for each group. moved, appended and removing work on a copy of the
 * whole order and replace one group's list in it, leaving the original untouched. The first two
 * pass their new list through keepingRetained, which drops repeats and limits how many keys
 * outside the retained set pile up. rank reads the lists back as positions.
 */
#include "TorvelCore/Organization/Order/PanelCardOrder.h"

#include "TorvelCore/Organization/Document/OrganizationRank.h"

#include <algorithm>
#include <unordered_set>

namespace torvel {

namespace {

std::vector<std::string> withoutRepeats(const std::vector<std::string>& keys) {
    std::unordered_set<std::string> seen;
    std::vector<std::string> result;
    result.reserve(keys.size());
    for (const std::string& key : keys) {
        // insert reports true only for a key not seen before, so the first occurrence keeps its
        // place.
        if (seen.insert(key).second) result.push_back(key);
    }
    return result;
}

} // namespace

const PanelCardOrder& PanelCardOrder::none() {
    static const PanelCardOrder empty;
    return empty;
}

std::size_t PanelCardOrder::rank(const std::string& key, const std::string& in) const {
    const auto list = byGroup.find(in);
    // An unknown group and an unknown key give the same answer, so callers need not tell them
    // apart.
    if (list == byGroup.end()) return unranked;
    const auto found = std::find(list->second.begin(), list->second.end(), key);
    return found == list->second.end() ? unranked : static_cast<std::size_t>(found - list->second.begin());
}

std::vector<std::string> PanelCardOrder::keepingRetained(const std::vector<std::string>& keys,
                                                         const std::set<std::string>& retaining) {
    const std::vector<std::string> unique = withoutRepeats(keys);
    const std::size_t unretained = static_cast<std::size_t>(
        std::count_if(unique.begin(), unique.end(), [&](const std::string& key) { return !retaining.count(key); }));
    // Counted after repeats are gone, so copies do not use up the capacity. With 50 unretained
    // keys toDrop is 2, and the test keeps the unsigned subtraction from wrapping when there are
    // 48 or fewer.
    std::size_t toDrop = unretained > unretainedCapacity ? unretained - unretainedCapacity : 0;
    std::vector<std::string> result;
    result.reserve(unique.size());
    for (const std::string& key : unique) {
        // Walking from the front makes the topmost unretained keys go first; retained keys pass
        // without using up the count.
        if (!retaining.count(key) && toDrop > 0) {
            --toDrop;
            continue;
        }
        result.push_back(key);
    }
    return result;
}

PanelCardOrder PanelCardOrder::moved(const std::string& key, const std::string& in, long long index,
                                     const std::vector<std::string>& among,
                                     const std::set<std::string>& retaining) const {
    std::vector<std::string> visible;
    {
        std::vector<std::string> others;
        for (const std::string& drawn : among) {
            // The moved key is taken out first, so the index counts positions among the other
            // cards.
            if (drawn != key) others.push_back(drawn);
        }
        visible = withoutRepeats(others);
    }
    // A negative index means the top and one past the end means the bottom, which keeps the insert
    // below within bounds.
    const long long clamped = std::clamp<long long>(index, 0, static_cast<long long>(visible.size()));
    visible.insert(visible.begin() + clamped, key);
    const std::unordered_set<std::string> visibleSet(visible.begin(), visible.end());

    // Stored keys that are not drawn must survive the move. Those before the first drawn key go to
    // leading; the others attach to the nearest drawn key above them. With [x, a, p, b] stored and
    // b moved to the top of the drawn a and b, leading is [x], p hangs on a, and the result is [x,
    // b, a, p].
    std::vector<std::string> leading;
    std::map<std::string, std::vector<std::string>> attached;
    const std::string* above = nullptr;
    const auto stored = byGroup.find(in);
    if (stored != byGroup.end()) {
        for (const std::string& storedKey : stored->second) {
            if (visibleSet.count(storedKey)) {
                // The pointer refers to a string in this object's own list, which stays unchanged
                // throughout the loop.
                above = &storedKey;
            } else if (above) {
                attached[*above].push_back(storedKey);
            } else {
                leading.push_back(storedKey);
            }
        }
    }

    std::vector<std::string> list = leading;
    for (const std::string& shown : visible) {
        list.push_back(shown);
        const auto followers = attached.find(shown);
        if (followers != attached.end()) list.insert(list.end(), followers->second.begin(), followers->second.end());
    }
    PanelCardOrder result = *this;
    result.byGroup[in] = keepingRetained(list, retaining);
    return result;
}

PanelCardOrder PanelCardOrder::appended(const std::string& key, const std::string& to,
                                        const std::set<std::string>& retaining) const {
    std::vector<std::string> list;
    if (const auto stored = byGroup.find(to); stored != byGroup.end()) list = stored->second;
    // Old copies must go before the key is added, or keepingRetained would keep the earlier place
    // instead of the last one.
    std::erase(list, key);
    list.push_back(key);
    PanelCardOrder result = *this;
    result.byGroup[to] = keepingRetained(list, retaining);
    return result;
}

PanelCardOrder PanelCardOrder::removing(const std::string& key, const std::string& from) const {
    const auto stored = byGroup.find(from);
    // Returning early also keeps the subscript below from creating an entry for an unknown group.
    if (stored == byGroup.end()) return *this;
    PanelCardOrder result = *this;
    std::vector<std::string>& list = result.byGroup[from];
    std::erase(list, key);
    if (list.empty()) result.byGroup.erase(from);
    return result;
}

} // namespace torvel
