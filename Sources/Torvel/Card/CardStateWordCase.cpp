/*
 * Letters a state word for display; the language goes along because capitals depend on it, as with
 * the Turkish dotted i.
 */
#include "Torvel/Card/CardStateWordCase.h"

#include "Torvel/L10n/LocalizedCase.h"

namespace torvel::CardStateWordCases {

std::string lettered(std::string_view word, CardStateWordCase wordCase, std::string_view language) {
    if (wordCase == CardStateWordCase::caps) return LocalizedCase::uppercased(word, language);
    return std::string(word);
}

} // namespace torvel::CardStateWordCases
