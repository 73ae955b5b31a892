/*
 * Turns an agent reply into markup in a fixed order: directive blocks are cut from the raw text,
 * the rest is compacted, inline Markdown becomes styled runs, and only then is each run escaped
 * and wrapped in tags. Escaping comes last so that the Markdown step sees plain characters and the
 * tags added here are not escaped themselves.
 */
#include "Torvel/Card/ChatMessageText.h"

#include "TorvelCore/Presentation/ChatMessageTextFormatter.h"
#include "TorvelCore/Presentation/CompactMessageText.h"
#include "TorvelCore/Text/Text.h"

#include <string>
#include <vector>

namespace torvel::ChatMessageText {

namespace {

std::vector<std::string> lines(std::string_view text) { return Text::split(text, '\n', false); }

void appendEscaped(std::string& out, std::string_view text) {
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char c = text[index];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        case '\n': out += "<br>"; break;
        case '\r': break;
        // Markup folds runs of spaces into one; the reply keeps its own.
        case ' ': out += (index > 0 && text[index - 1] == ' ') ? "&nbsp;" : " "; break;
        default: out += c;
        }
    }
}

} // namespace

std::string stripDirectives(std::string_view text) {
    std::vector<std::string> kept;
    int depth = 0;
    bool inBlock = false;
    for (const std::string& line : lines(text)) {
        if (!inBlock) {
            const std::string lead = Text::trimmedSpacesAndTabs(line);
            // The brace must stand on the opening line; a line such as "::note" without one is
            // kept as text.
            if (lead.starts_with("::") && line.find('{') != std::string::npos) {
                inBlock = true;
                depth = 0;
            }
        }
        if (!inBlock) {
            kept.push_back(line);
            continue;
        }
        for (char c : line) {
            if (c == '{') ++depth;
            // Depth carries over from line to line: "::a{x{y}" counts 1, 2, 1, so the block runs
            // on until a later line closes it. Surplus closing braces stop at zero.
            if (c == '}' && depth > 0) --depth;
        }
        if (depth == 0) inBlock = false;
    }
    return Text::trimmed(Text::join(kept, "\n"));
}

std::string styledMarkup(const StyledText& text) {
    std::string out;
    for (const StyledText::Run& run : text.runs()) {
        std::string open;
        std::string close;
        // Closing tags go in at the front, so they close in the reverse of the order they were
        // opened and stay properly nested.
        if (run.bold) open += "<b>", close.insert(0, "</b>");
        if (run.italic) open += "<i>", close.insert(0, "</i>");
        if (run.code) open += "<code>", close.insert(0, "</code>");
        if (run.link) open += "<u>", close.insert(0, "</u>");
        out += open;
        appendEscaped(out, run.text);
        out += close;
    }
    return out;
}

std::string replyMarkup(std::string_view text) {
    return styledMarkup(ChatMessageTextFormatter::inlineMarkdown(compactMessageText(stripDirectives(text))));
}

} // namespace torvel::ChatMessageText
