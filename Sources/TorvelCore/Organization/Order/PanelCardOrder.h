#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The user's order of card keys inside each group, first key at the top.
struct PanelCardOrder {
    // The most keys outside the retained set that a rewritten list keeps.
    static constexpr std::size_t unretainedCapacity = 48;

    std::map<std::string, std::vector<std::string>> byGroup;

    static const PanelCardOrder& none();

    // The index of the key's first occurrence in the group's list; `unranked` without one.
    std::size_t rank(const std::string& key, const std::string& in) const;

    // The key seated at `index` among the other drawn keys of the group; keys not drawn now
    // travel with the drawn key above them. Only that group's list is replaced.
    PanelCardOrder moved(const std::string& key, const std::string& in, long long index,
                         const std::vector<std::string>& among, const std::set<std::string>& retaining) const;
    // The key placed last in the group's list.
    PanelCardOrder appended(const std::string& key, const std::string& to, const std::set<std::string>& retaining) const;
    // The key taken out of the group's list; a list left empty loses its entry.
    PanelCardOrder removing(const std::string& key, const std::string& from) const;

    // Repeats dropped; every retained key kept, of the others only the last 48.
    static std::vector<std::string> keepingRetained(const std::vector<std::string>& keys,
                                                    const std::set<std::string>& retaining);

    bool operator==(const PanelCardOrder&) const = default;
};

} // namespace torvel
