/*
 * Walks a command line by line, keeping the first non-blank lines and counting the rest; oneLine
 * reuses this with a limit of one.
 */
#include "TorvelCore/Card/CommandSummary.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel {

CommandSummary CommandSummary::make(std::string_view command, int maxLines) {
    // Clamping before the cast keeps a negative maxLines from becoming a huge limit.
    const std::size_t limit = static_cast<std::size_t>(std::max(maxLines, 1));
    CommandSummary summary;
    // Indentation inside the command stays; only its ends and carriage returns go.
    const std::string text = Text::trimmed(command);
    std::size_t start = 0;
    while (start < text.size()) {
        // Without a further newline, find returns npos and min yields the text's end; start then
        // becomes size + 1 and ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!Text::isBlank(line)) {
            if (summary.shownLines.size() < limit) {
                summary.shownLines.push_back(std::move(line));
            } else {
                ++summary.hiddenLineCount;
            }
        }
        start = end + 1;
    }
    return summary;
}

std::string CommandSummary::oneLine(std::string_view text) {
    const CommandSummary cut = make(text, 1);
    if (cut.shownLines.empty()) return {};
    return cut.hiddenLineCount > 0 ? cut.shownLines.front() + "\u2026" : cut.shownLines.front();
}

} // namespace torvel
