#pragma once

namespace torvel {

// What a tab-filtered list leaves out: the groups and the cards the other tabs hold.
struct TabResidue {
    int groups = 0;
    int cards = 0;

    bool operator==(const TabResidue&) const = default;
};

} // namespace torvel
