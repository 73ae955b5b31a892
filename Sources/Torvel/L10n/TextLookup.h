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

// One language's table as a lookup: views pass the language they draw in, so a change of the
// app's language redraws them.
inline TextLookup textLookupIn(std::string language) {
    return [language = std::move(language)](std::string_view key) { return L10n::text(key, language); };
}

} // namespace torvel
