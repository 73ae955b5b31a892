/*
 * Writes each styled run as opening tags, escaped text and closing tags, and joins the runs in
 * order. Every run closes what it opens, so no style leaks into the next.
 */
#include "TorvelCore/List/Conversation/StyledTextMarkup.h"

namespace torvel::StyledTextMarkup {

namespace {

// Escapes character by character into a separate output, so the ampersands of entities it writes
// are not escaped again.
void appendEscaped(std::string& out, const std::string& text) {
    bool afterSpace = false;
    for (char c : text) {
        const bool space = c == ' ';
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        case '\n': out += "<br>"; break;
        case '\t': out += "&nbsp;&nbsp;&nbsp;&nbsp;"; break;
        // Styled text folds runs of spaces into one, as HTML does.
        case ' ': out += afterSpace ? "&nbsp;" : " "; break;
        default: out += c;
        }
        // The first space of a run of spaces stays plain, which leaves a place to wrap; those
        // after it become non-breaking.
        afterSpace = space;
    }
}

} // namespace

std::string markup(const StyledText& text) {
    std::string out;
    for (const StyledText::Run& run : text.runs()) {
        std::string open;
        std::string close;
        // Opening tags are appended and closing tags prepended, so they nest properly: bold opens
        // first and closes last.
        auto wrap = [&](const char* tag) {
            open += std::string("<") + tag + ">";
            close = std::string("</") + tag + ">" + close;
        };
        if (run.bold) wrap("b");
        if (run.italic) wrap("i");
        if (run.link) wrap("u");
        if (run.code) {
            open += "<font color=\"#C9CDD6\">";
            close = "</font>" + close;
        }
        out += open;
        appendEscaped(out, run.text);
        out += close;
    }
    return out;
}

} // namespace torvel::StyledTextMarkup
