/*
 * Maps the first preferred language to a table code by prefix, falling back to English.
 */
#include "TorvelCore/Intents/IntentLanguage.h"

#include <array>
#include <string_view>

namespace torvel::IntentLanguage {

std::string macLanguage(const std::vector<std::string>& preferredLocalizations) {
    if (preferredLocalizations.empty()) return "en";
    const std::string_view first = preferredLocalizations.front();
    // Must come before the plain "zh" test, which "zh-TW" would also match.
    for (const std::string_view traditional : {"zh-Hant", "zh-TW", "zh-HK", "zh-MO"}) {
        if (first.starts_with(traditional)) return "zh-Hant";
    }
    // Region suffixes drop away: "de-AT" gives "de".
    for (const std::string_view code : {"zh", "de", "ja", "tr", "ko", "es", "fr"}) {
        if (first.starts_with(code)) return std::string(code);
    }
    return "en";
}

} // namespace torvel::IntentLanguage
