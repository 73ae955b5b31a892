/*
 * Builds a ping's locale tag from a language code and a region by checking their shape alone, with
 * ASCII tests that do not depend on the process locale.
 */
#include "TorvelCore/UsageStatistics/UsageStatisticsFacts.h"

#include <algorithm>

namespace torvel {

namespace {

bool allOf(std::string_view text, bool (*accepted)(char)) { return std::all_of(text.begin(), text.end(), accepted); }

bool isLowerLetter(char c) { return c >= 'a' && c <= 'z'; }
bool isUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string UsageStatisticsFacts::localeFrom(std::optional<std::string_view> languageCode, std::optional<std::string_view> region) {
    if (!languageCode) return "und";
    std::string language(*languageCode);
    std::transform(language.begin(), language.end(), language.begin(),
                   [](char c) { return isUpperLetter(c) ? static_cast<char>(c - 'A' + 'a') : c; });
    // The size test also rejects an empty code, for which allOf is true. "EN" has become "en" by
    // now and passes.
    if (language.size() < 2 || language.size() > 3 || !allOf(language, isLowerLetter)) return "und";
    if (!region) return language;
    // Unlike the language, the region keeps its case: "en" with "us" gives just "en".
    const bool validRegion = (region->size() == 2 && allOf(*region, isUpperLetter)) ||
                             (region->size() == 3 && allOf(*region, isDigit));
    return validRegion ? language + "_" + std::string(*region) : language;
}

} // namespace torvel
