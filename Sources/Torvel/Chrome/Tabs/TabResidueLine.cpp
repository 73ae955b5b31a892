/*
 * Words the groups and cards separately, then puts whichever of them exist into a sentence for
 * both, for groups alone or for cards alone.
 */
#include "Torvel/Chrome/Tabs/TabResidueLine.h"

#include "Torvel/L10n/L10n.h"

#include <optional>

namespace torvel {

namespace {

// A count below one gives no value, which lets the caller choose its sentence by presence: 1 group
// and 0 cards take the groups sentence.
std::optional<std::string> counted(int count, const char* one, const char* many, const TextLookup& string) {
    if (count < 1) return std::nullopt;
    return L10n::format(string(count == 1 ? one : many), {std::to_string(count)});
}

} // namespace

std::string TabResidueLine::words(const TabResidue& residue, const TextLookup& string) {
    const auto groups = counted(residue.groups, "focus_count_groups_one", "focus_count_groups_many", string);
    const auto cards = counted(residue.cards, "focus_count_cards_one", "focus_count_cards_many", string);
    if (groups && cards) return L10n::format(string("tab_residue_both"), {*groups, *cards});
    if (groups) return L10n::format(string("tab_residue_groups"), {*groups});
    if (cards) return L10n::format(string("tab_residue_cards"), {*cards});
    return "";
}

} // namespace torvel
