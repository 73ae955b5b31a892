/*
 * Puts the zone's title in capitals by the given language's case rules.
 */
#include "Torvel/Chrome/JustDoneBlock.h"

#include "Torvel/L10n/LocalizedCase.h"

namespace torvel {

std::string JustDoneBlock::headerTitle(std::string_view title, std::string_view language) {
    return LocalizedCase::uppercased(title, language);
}

} // namespace torvel
