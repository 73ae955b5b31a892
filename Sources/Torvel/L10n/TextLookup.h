#pragma once

#include "Torvel/L10n/L10n.h"

#include <functional>
#include <string>
#include <string_view>

namespace torvel {

// A key's text in the app's language. Wording rules take one, so tests can pin a language.
using TextLookup = std::function<std::string(std::string_view key)>;

// The shared localiser as a lookup.
inline TextLookup sharedTextLookup() {
    return [](std::string_view key) { return L10n::shared()[key]; };
}

} // namespace torvel
