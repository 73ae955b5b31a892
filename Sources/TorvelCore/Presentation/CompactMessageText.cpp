/*
 * Splits the message at line feeds, trims each piece and keeps it or drops it by looking at the
 * piece kept before, then rejoins.
 */
#include "TorvelCore/Presentation/CompactMessageText.h"

#include "TorvelCore/Text/Text.h"

#include <vector>

namespace torvel {

std::string compactMessageText(std::string_view text) {
    std::vector<std::string> kept;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = Text::trimmedWhitespace(text.substr(start, end - start));
        // "a\n\n\nb" keeps "a", one empty line and "b".
        if (!line.empty() || (!kept.empty() && !kept.back().empty())) kept.push_back(std::move(line));
        start = end + 1;
    }
    std::string joined;
    for (std::size_t index = 0; index < kept.size(); ++index) {
        if (index > 0) joined += '\n';
        joined += kept[index];
    }
    return Text::trimmed(joined);
}

} // namespace torvel
