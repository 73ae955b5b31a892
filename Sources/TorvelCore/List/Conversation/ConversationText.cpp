/*
 * Prepares turn texts for display. A reply loses its directive blocks, then its surplus blank
 * lines, and only then has its Markdown read; a prompt skips all three steps. Stripping comes
 * first because removing a block can bring blank lines together, which compaction then folds.
 */
#include "TorvelCore/List/Conversation/ConversationText.h"

#include "TorvelCore/Presentation/ChatMessageTextFormatter.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <vector>

namespace torvel::ConversationText {

namespace {

// Counts every brace, including those inside quoted text.
int braceBalance(std::string_view line) {
    int balance = 0;
    for (char c : line) {
        if (c == '{') ++balance;
        if (c == '}') --balance;
    }
    return balance;
}

} // namespace

std::string stripDirectives(std::string_view text) {
    std::vector<std::string> kept;
    int depth = 0;
    bool inDirective = false;
    for (const std::string& line : Text::split(text, '\n', false)) {
        if (inDirective) {
            // The line that closes the block is dropped as well, along with anything after its
            // brace. The clamp keeps surplus closing braces from making the depth negative.
            depth = std::max(depth + braceBalance(line), 0);
            inDirective = depth > 0;
            continue;
        }
        const std::string trimmed = Text::trimmedSpacesAndTabs(line);
        if (trimmed.starts_with("::") && trimmed.find('{') != std::string::npos) {
            // Braces that balance on the opening line give depth 0, so only that line goes.
            depth = std::max(braceBalance(line), 0);
            inDirective = depth > 0;
            continue;
        }
        kept.push_back(line);
    }
    return Text::trimmed(Text::join(kept, "\n"));
}

std::string compactMessageText(std::string_view text) {
    std::vector<std::string> lines;
    bool previousBlank = false;
    for (const std::string& raw : Text::split(text, '\n', false)) {
        std::string line = Text::trimmedSpacesAndTabs(raw);
        const bool blank = line.empty();
        // Skips a blank line at the start or straight after another blank, so paragraphs stay one
        // blank line apart.
        if (blank && (lines.empty() || previousBlank)) continue;
        previousBlank = blank;
        lines.push_back(std::move(line));
    }
    return Text::trimmed(Text::join(lines, "\n"));
}

StyledText agentTurn(std::string_view text) {
    return ChatMessageTextFormatter::inlineMarkdown(compactMessageText(stripDirectives(text)));
}

StyledText userTurn(std::string_view text) { return ChatMessageTextFormatter::literalText(text); }

} // namespace torvel::ConversationText
