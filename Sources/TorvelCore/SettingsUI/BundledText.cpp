/*
 * Tries the locations in order and stops at the first usable text; an empty or invalid file counts
 * as missing, so later candidates still get a chance.
 */
#include "TorvelCore/SettingsUI/BundledText.h"

#include "TorvelCore/Text/Text.h"

namespace torvel::BundledText {

std::optional<std::string> firstText(const std::vector<std::string>& candidates, const ReadFile& readFile) {
    for (const std::string& location : candidates) {
        std::optional<std::string> text = readFile(location);
        if (text && !text->empty() && Text::isValidUTF8(*text)) return text;
    }
    return std::nullopt;
}

} // namespace torvel::BundledText
