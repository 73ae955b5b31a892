#pragma once

#include "TorvelCore/Organization/Tabs/TabResidue.h"
#include "Torvel/L10n/TextLookup.h"

#include <string>

namespace torvel {

// The quiet line under a tab-filtered list that says what the other tabs hold.
struct TabResidueLine {
    // "3 groups · 12 cards in other tabs", "1 group in other tabs", "1 card in other tabs"; empty
    // when the other tabs hold nothing.
    static std::string words(const TabResidue& residue, const TextLookup& string);
};

} // namespace torvel
