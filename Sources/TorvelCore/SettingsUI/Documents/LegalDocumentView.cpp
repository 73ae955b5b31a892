/*
 * Turns a small Markdown-like document into blocks and, separately, a block's text into styled
 * runs. `blocks` cuts the text into lines, trims each one and sorts it by how it starts; lines
 * that match no other form gather until they are flushed as a paragraph. Block text keeps its
 * inline markup characters, so it still has to go through `inlineRuns`, where `InlineParser` scans
 * it and recurses into the spans it finds.
 */
#include "TorvelCore/SettingsUI/Documents/LegalDocumentView.h"

#include <cctype>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace torvel::LegalDocumentView {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The lines at LF, CR, VT, FF, NEL and the Unicode line and paragraph separators; CR LF is one end.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t start = 0;
    std::size_t index = 0;
    while (index < text.size()) {
        std::size_t endLength = 0;
        const auto byte = static_cast<unsigned char>(text[index]);
        // CR LF has to be taken as a pair, or it would yield an extra blank line and split a
        // paragraph in two.
        if (byte == '\r') endLength = index + 1 < text.size() && text[index + 1] == '\n' ? 2 : 1;
        else if (byte == '\n' || byte == '\v' || byte == '\f') endLength = 1;
        else if (text.substr(index, 2) == "\xC2\x85") endLength = 2;
        else if (text.substr(index, 3) == "\xE2\x80\xA8" || text.substr(index, 3) == "\xE2\x80\xA9") endLength = 3;
        if (endLength == 0) {
            ++index;
            continue;
        }
        found.push_back(text.substr(start, index - start));
        index += endLength;
        start = index;
    }
    found.push_back(text.substr(start));
    return found;
}

// An empty cell passes as well, since it holds no other character; `tableCells` relies on that to
// reject rows without content.
bool onlyRuleSigns(const std::string& cell) { return cell.find_first_not_of("-:") == std::string::npos; }

// The byte length of the Unicode number characters the line starts with.
std::size_t leadingNumberLength(std::string_view line) {
    std::int32_t offset = 0;
    const auto length = static_cast<std::int32_t>(line.size());
    while (offset < length) {
        const std::int32_t start = offset;
        UChar32 character = 0;
        // `U8_NEXT` moves `offset` past one character and gives a negative value for malformed
        // UTF-8, which ends the number like any other non-number.
        U8_NEXT(line.data(), offset, length, character);
        const auto type = character < 0 ? 0 : u_charType(character);
        if (type != U_DECIMAL_DIGIT_NUMBER && type != U_LETTER_NUMBER && type != U_OTHER_NUMBER)
            return static_cast<std::size_t>(start);
    }
    return line.size();
}

// Builds the runs in text order. Positions are absolute offsets into the whole text, so a nested
// span is just a narrower begin and end with a style copied from its parent.
class InlineParser {
public:
    explicit InlineParser(std::string_view text) : text(text) {}

    std::vector<InlineRun> parse() {
        parseSpan(0, text.size(), InlineRun{});
        return runs;
    }

private:
    // Joins a part to the last run when the styles match, so text split by an escape comes out
    // whole: `a\*b` becomes the single run `a*b`.
    void append(std::string_view part, const InlineRun& style) {
        if (part.empty()) return;
        if (!runs.empty()) {
            InlineRun& last = runs.back();
            if (last.emphasis == style.emphasis && last.strong == style.strong && last.code == style.code &&
                last.link == style.link) {
                last.text += part;
                return;
            }
        }
        InlineRun run = style;
        run.text = std::string(part);
        runs.push_back(std::move(run));
    }

    static bool wordLetter(char letter) { return std::isalnum(static_cast<unsigned char>(letter)) != 0; }

    // Underscores within a word ("snake_case") are letters, not emphasis.
    bool precededByWord(std::size_t at, std::size_t begin) const { return at > begin && wordLetter(text[at - 1]); }
    bool followedByWord(std::size_t at, std::size_t end) const { return at + 1 < end && wordLetter(text[at + 1]); }

    // Where `marker` closes after `from` within the span, never on a backslash-escaped one.
    std::size_t closing(std::string_view marker, std::size_t from, std::size_t end) const {
        for (std::size_t index = from; index + marker.size() <= end; ++index) {
            if (text[index] == '\\') {
                ++index;
                continue;
            }
            // A marker right at `from` does not count, so an empty span is never a match.
            if (text.substr(index, marker.size()) == marker && index > from) return index;
        }
        return std::string_view::npos;
    }

    // Plain text is not copied letter by letter: `plainStart` marks where the pending stretch
    // begins, and each recognised construct flushes it, adds its own text and restarts it after
    // its end. For `a **b** c` this gives `a `, a strong `b` and ` c`.
    void parseSpan(std::size_t begin, std::size_t end, const InlineRun& style) {
        std::size_t plainStart = begin;
        std::size_t index = begin;
        const auto flushPlain = [&](std::size_t upTo) { append(text.substr(plainStart, upTo - plainStart), style); };
        while (index < end) {
            const char letter = text[index];
            if (letter == '\\' && index + 1 < end && std::string_view("\\`*_[]()#+-.!|").find(text[index + 1]) != std::string_view::npos) {
                flushPlain(index);
                append(text.substr(index + 1, 1), style);
                index += 2;
                plainStart = index;
                continue;
            }
            if (letter == '`') {
                // Code is taken as written, without escapes or nested markup. The search covers
                // the whole text, so a closing backtick at or past `end` is turned down.
                const auto close = text.find('`', index + 1);
                if (close != std::string_view::npos && close < end) {
                    flushPlain(index);
                    InlineRun code = style;
                    code.code = true;
                    append(text.substr(index + 1, close - index - 1), code);
                    index = close + 1;
                    plainStart = index;
                    continue;
                }
            }
            if ((letter == '*' || letter == '_') && !(letter == '_' && precededByWord(index, begin))) {
                const bool doubled = index + 1 < end && text[index + 1] == letter;
                const std::string marker(doubled ? 2 : 1, letter);
                const auto close = closing(marker, index + marker.size(), end);
                // A closing underscore followed by a letter or digit is part of a word, so `_a_b`
                // stays as written.
                if (close != std::string_view::npos && !(letter == '_' && followedByWord(close + marker.size() - 1, text.size()))) {
                    flushPlain(index);
                    InlineRun inner = style;
                    (doubled ? inner.strong : inner.emphasis) = true;
                    parseSpan(index + marker.size(), close, inner);
                    index = close + marker.size();
                    plainStart = index;
                    continue;
                }
            }
            // Within link text a further `[` is plain text. The target ends at the first `)` and
            // must not be empty, so `[Terms]()` stays as written.
            if (letter == '[' && style.link.empty()) {
                const auto closeText = closing("]", index + 1, end);
                if (closeText != std::string_view::npos && closeText + 1 < end && text[closeText + 1] == '(') {
                    const auto closeTarget = text.find(')', closeText + 2);
                    if (closeTarget != std::string_view::npos && closeTarget < end && closeTarget > closeText + 2) {
                        flushPlain(index);
                        InlineRun linked = style;
                        linked.link = std::string(trimmed(text.substr(closeText + 2, closeTarget - closeText - 2)));
                        parseSpan(index + 1, closeText, linked);
                        index = closeTarget + 1;
                        plainStart = index;
                        continue;
                    }
                }
            }
            // Nothing matched, so only one character is passed and the next gets its own try: in
            // `**a*` the first star stays text and the second opens emphasis.
            ++index;
        }
        flushPlain(end);
    }

    std::string_view text;
    std::vector<InlineRun> runs;
};

} // namespace

std::vector<Block> blocks(std::string_view document) {
    std::vector<Block> found;
    std::vector<std::string_view> pending;
    // The lines collected so far become one paragraph, joined by single spaces. Each branch that
    // starts another block calls this first, or that block would land ahead of the text before it.
    const auto flush = [&] {
        if (pending.empty()) return;
        std::string joined;
        for (const auto line : pending) {
            if (!joined.empty()) joined += ' ';
            joined += line;
        }
        found.push_back(Block{Block::Kind::paragraph, std::move(joined), {}});
        pending.clear();
    };
    for (const auto raw : lines(document)) {
        const auto line = trimmed(raw);
        if (line.empty()) {
            flush();
        } else if (line.starts_with("### ")) {
            flush();
            found.push_back(Block{Block::Kind::heading, std::string(line.substr(4)), {}});
        } else if (line.starts_with("## ")) {
            flush();
            found.push_back(Block{Block::Kind::heading, std::string(line.substr(3)), {}});
        } else if (line.starts_with("# ")) {
            flush();
            found.push_back(Block{Block::Kind::title, std::string(line.substr(2)), {}});
        } else if (line.starts_with("|")) {
            flush();
            // A rule row such as `|---|:-:|` gives no block, but it has already ended the
            // paragraph above.
            if (auto cells = tableCells(line)) found.push_back(Block{Block::Kind::tableRow, {}, std::move(*cells)});
        } else if (auto body = listItemBody(line)) {
            flush();
            found.push_back(Block{Block::Kind::bullet, std::move(*body), {}});
        } else {
            pending.push_back(line);
        }
    }
    flush();
    return found;
}

std::optional<std::vector<std::string>> tableCells(std::string_view line) {
    if (!line.starts_with("|")) return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto pipe = line.find('|', start);
        parts.emplace_back(trimmed(line.substr(start, pipe == std::string_view::npos ? std::string_view::npos : pipe - start)));
        if (pipe == std::string_view::npos) break;
        start = pipe + 1;
    }
    // The line starts with a pipe, so the first part is the empty text before it: `|a||` splits
    // into four parts and ends as `a` and an empty cell.
    parts.erase(parts.begin());
    // Only a closing pipe's empty remainder is dropped: text after the last pipe is the row's last cell.
    if (!parts.empty() && parts.back().empty()) parts.pop_back();
    bool content = false;
    for (const auto& part : parts) content = content || !onlyRuleSigns(part);
    if (!content) return std::nullopt;
    return parts;
}

std::optional<std::string> listItemBody(std::string_view line) {
    if (line.starts_with("- ") || line.starts_with("* ")) return std::string(line.substr(2));
    // `12. Terms` has a number length of 2 and gives `Terms`; without the dot and blank, as in
    // `2024 notes`, the line is no item.
    const auto number = leadingNumberLength(line);
    if (number > 0 && line.substr(number).starts_with(". ")) return std::string(line.substr(number + 2));
    return std::nullopt;
}

std::vector<InlineRun> inlineRuns(std::string_view text) { return InlineParser(text).parse(); }

} // namespace torvel::LegalDocumentView
