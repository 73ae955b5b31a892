/*
 * Puts a slot into the gaps around the groups, finds the one nearest to the pointer within a band,
 * and converts that slot to the dragged group's new index. A slot's `index` equals its position in
 * the list, which the snapping relies on.
 */
#include "TorvelCore/Organization/Drops/GroupDropSnapper.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace torvel::GroupDropSnapper {

namespace {

// `start` is the choice to beat and must itself lie within the limits, since it is not checked.
// The strict comparison lets the earlier of two equally near slots win.
std::size_t nearest(double pointerY, const std::vector<Slot>& slots, int lowest, int highest, std::size_t start) {
    std::size_t chosen = start;
    double distance = std::abs(slots[start].y - pointerY);
    for (std::size_t at = 0; at < slots.size(); ++at) {
        if (slots[at].index < lowest || slots[at].index > highest) continue;
        const double here = std::abs(slots[at].y - pointerY);
        if (here < distance) {
            distance = here;
            chosen = at;
        }
    }
    return chosen;
}

// The band's exclusive upper group index serves as an inclusive slot index, because that slot is
// the gap after the band's last group. Band 2 to 4 among five groups allows slots 2, 3 and 4.
std::pair<int, int> limits(const std::vector<Slot>& slots, Band band) {
    const int last = static_cast<int>(slots.size()) - 1;
    const int lo = std::clamp(band.lower, 0, last);
    const int hi = std::max(std::min(band.upper, last), lo);
    return {lo, hi};
}

} // namespace

std::vector<Slot> slots(const std::vector<double>& headerTops, double contentBottom, double gap) {
    std::vector<Slot> result;
    if (headerTops.empty()) return result;
    for (std::size_t at = 0; at < headerTops.size(); ++at) {
        // Tops 0 and 100, bottom 200 and gap 10 give slots at 5, 105 and 205.
        result.push_back({static_cast<int>(at), headerTops[at] + gap * 0.5});
    }
    result.push_back({static_cast<int>(headerTops.size()), contentBottom + gap * 0.5});
    return result;
}

Slot snap(double pointerY, const std::vector<Slot>& slots, int, Band band) {
    const auto [lo, hi] = limits(slots, band);
    return slots[nearest(pointerY, slots, lo, hi, static_cast<std::size_t>(lo))];
}

Snapped snapInBand(double pointerY, const std::vector<Slot>& slots, int dragged, Band band) {
    const Slot chosen = snap(pointerY, slots, dragged, band);
    const auto [lo, hi] = limits(slots, band);
    const int last = static_cast<int>(slots.size()) - 1;
    const Slot overall = slots[nearest(pointerY, slots, 0, last, 0)];
    // Clamping is reported for the upper side alone; a pointer below the band gives false.
    return {chosen, lo > 0 && overall.index < lo};
}

std::optional<int> destination(int slot, int dragged) {
    if (slot == dragged || slot == dragged + 1) return std::nullopt;
    // Taking the group out shifts later ones up: from index 1, slot 4 means index 3.
    return dragged < slot ? slot - 1 : slot;
}

} // namespace torvel::GroupDropSnapper
