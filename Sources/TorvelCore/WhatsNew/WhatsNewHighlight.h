#pragma once

#include <string>

namespace torvel {

// One row of a What's New entry: an icon and two wording keys.
struct WhatsNewHighlight {
    std::string symbol = "";       // the symbol drawn in the row's icon well
    std::string titleKey = "";
    std::string sentenceKey = "";

    bool operator==(const WhatsNewHighlight&) const = default;
};

} // namespace torvel
