#pragma once

#include "TorvelCore/Organization/Tabs/TabSelection.h"
#include "Torvel/L10n/TextLookup.h"

#include <string>

namespace torvel {

// The sentence shown when the selected tabs hold nothing.
struct TabEmptyLine {
    // Empty for All; one sentence per tab for a single tab, one shared sentence for several.
    static std::string words(const TabSelection& selection, const TextLookup& string);
};

} // namespace torvel
