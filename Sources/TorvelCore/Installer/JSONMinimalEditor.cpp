/*
 * Sets or deletes one top-level member of a JSON object, comments allowed, by cutting and joining
 * the original text, so the user's layout and comments around the edit survive. The scanner first
 * turns the text into a Document of offsets; both edits then slice the same text at those offsets.
 * Offsets hold only for the text they came from, so each edit scans anew. The scan checks just
 * enough to find where members begin and end, and text it cannot follow yields none instead of an
 * edit.
 */
#include "TorvelCore/Installer/JSONMinimalEditor.h"

#include "TorvelCore/Text/Text.h"

#include <cctype>
#include <cstdint>
#include <vector>

namespace torvel::JSONMinimalEditor {

namespace {

// Offsets run from the key's opening quote to one past the value's last character. In `{"a": 1}`
// they are 1, 6 and 7. The key is held decoded, so it compares equal however it was escaped in the
// text.
struct Entry {
    std::string key;
    std::size_t keyStart = 0;
    std::size_t valueStart = 0;
    std::size_t valueEnd = 0;
};

// `bodyStart` is just past the opening brace and `closeIndex` is the closing brace itself, so the
// half-open range between them is the inside of the object. Entries keep source order, and a
// repeated key gives repeated entries.
struct Document {
    std::size_t bodyStart = 0;
    std::size_t closeIndex = 0;
    std::vector<Entry> entries;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads forward through a view it does not own, so the text must outlive the scanner. Methods move
// the caller's position past what they accept.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text(text) {}

    void skipSpace(std::size_t& at) const {
        while (at < text.size()) {
            if (isSpace(text[at])) {
                ++at;
            } else if (text[at] == '/' && at + 1 < text.size() && text[at + 1] == '/') {
                // Stops at the line feed, not past it; the next turn takes it as white space.
                const std::size_t end = text.find('\n', at + 2);
                at = end == std::string_view::npos ? text.size() : end;
            } else if (text[at] == '/' && at + 1 < text.size() && text[at + 1] == '*') {
                const std::size_t end = text.find("*/", at + 2);
                // A block comment that never closes runs to the end of the text, which callers
                // then meet as a missing token.
                at = end == std::string_view::npos ? text.size() : end + 2;
            } else {
                return;
            }
        }
    }

    // Returns the decoded contents and moves `at` past the closing quote. On failure `at` stays
    // where it was, because the work is done on `index`.
    std::optional<std::string> readStringLiteral(std::size_t& at) const {
        if (at >= text.size() || text[at] != '"') return std::nullopt;
        std::size_t index = at + 1;
        std::string raw;
        while (index < text.size()) {
            const char c = text[index];
            if (c == '"') {
                at = index + 1;
                return raw;
            }
            if (c != '\\') {
                raw += c;
                ++index;
                continue;
            }
            // A backslash at the very end has nothing to escape, so the literal is unfinished.
            if (index + 1 >= text.size()) return std::nullopt;
            const char escaped = text[index + 1];
            index += 2;
            switch (escaped) {
            case 'b': raw += '\b'; break;
            case 'f': raw += '\f'; break;
            case 'n': raw += '\n'; break;
            case 'r': raw += '\r'; break;
            case 't': raw += '\t'; break;
            case 'u': {
                std::optional<std::uint32_t> unit = hexUnit(index);
                if (!unit) return std::nullopt;
                std::uint32_t scalar = *unit;
                // A low surrogate with no high one before it names no character.
                if (scalar >= 0xDC00 && scalar <= 0xDFFF) return std::nullopt;
                if (scalar >= 0xD800 && scalar <= 0xDBFF) {
                    if (index + 1 >= text.size() || text[index] != '\\' || text[index + 1] != 'u') return std::nullopt;
                    index += 2;
                    const std::optional<std::uint32_t> low = hexUnit(index);
                    if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
                    // Joins the two halves of a surrogate pair: for D83D and DE00 this is 0x10000
                    // + 0xF400 + 0x200, which is 0x1F600.
                    scalar = 0x10000 + ((scalar - 0xD800) << 10) + (*low - 0xDC00);
                }
                raw += Text::utf8(std::u32string(1, static_cast<char32_t>(scalar)));
                break;
            }
            // Covers the quote, backslash and slash, which stand for themselves; any other escaped
            // character is likewise kept without its backslash.
            default: raw += escaped; break;
            }
        }
        return std::nullopt;
    }

    // Finds the matching end by counting depth, with one counter for braces and brackets. `at`
    // moves only when the depth comes back to zero.
    bool skipObjectOrArray(std::size_t& at) const {
        if (at >= text.size() || (text[at] != '{' && text[at] != '[')) return false;
        int depth = 0;
        std::size_t index = at;
        while (index < text.size()) {
            const char c = text[index];
            // Strings are read whole so that a bracket inside one does not count: the value
            // `["]"]` ends at its last character, not at the quoted bracket.
            if (c == '"') {
                if (!readStringLiteral(index)) return false;
                continue;
            }
            // Comments are passed over for the same reason; a quote or bracket in one would upset
            // the count.
            if (c == '/' && index + 1 < text.size() && (text[index + 1] == '/' || text[index + 1] == '*')) {
                skipSpace(index);
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if (c == '}' || c == ']') --depth;
            ++index;
            if (depth == 0) {
                at = index;
                return true;
            }
        }
        return false;
    }

    // Finds where a value ends without judging it: words are runs of letters, and numbers are runs
    // of characters that a number may contain. A caller must not take success as proof of valid
    // JSON.
    bool skipValue(std::size_t& at) const {
        skipSpace(at);
        if (at >= text.size()) return false;
        const char c = text[at];
        if (c == '"') return readStringLiteral(at).has_value();
        if (c == '{' || c == '[') return skipObjectOrArray(at);
        if (c == 't' || c == 'f' || c == 'n') {
            while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]))) ++at;
            return true;
        }
        if (c == '-' || c == '+' || std::isdigit(static_cast<unsigned char>(c))) {
            while (at < text.size()) {
                const char d = text[at];
                if (!std::isdigit(static_cast<unsigned char>(d)) && d != '.' && d != 'e' && d != 'E' && d != '-' && d != '+') break;
                ++at;
            }
            return true;
        }
        return false;
    }

    // Returns at the first closing brace on the top level, so text after it is not looked at, yet
    // the edits carry it over.
    std::optional<Document> parseTopLevelObject() const {
        std::size_t at = 0;
        skipSpace(at);
        if (at >= text.size() || text[at] != '{') return std::nullopt;
        Document document;
        document.bodyStart = ++at;
        // Permits a key at the start and after a comma. `{"a": 1 "b": 2}` is therefore refused,
        // while the trailing comma in `{"a": 1,}` is accepted because the brace is tested first.
        bool memberMayStart = true;
        while (true) {
            skipSpace(at);
            if (at >= text.size()) return std::nullopt;
            if (text[at] == '}') {
                document.closeIndex = at;
                return document;
            }
            if (!memberMayStart || text[at] != '"') return std::nullopt;
            Entry entry;
            entry.keyStart = at;
            std::optional<std::string> key = readStringLiteral(at);
            if (!key) return std::nullopt;
            entry.key = std::move(*key);
            skipSpace(at);
            if (at >= text.size() || text[at] != ':') return std::nullopt;
            ++at;
            skipSpace(at);
            entry.valueStart = at;
            if (!skipValue(at)) return std::nullopt;
            entry.valueEnd = at;
            document.entries.push_back(std::move(entry));
            skipSpace(at);
            if (at < text.size() && text[at] == ',') {
                ++at;
                memberMayStart = true;
            } else {
                memberMayStart = false;
            }
        }
    }

    // The first character in [start, stop) outside white space and comments.
    std::optional<std::size_t> findNextNonSpace(std::size_t start, std::size_t stop) const {
        // Unlike `skipSpace`, this must not look past `stop`, so a comment that does not end
        // before it counts as nothing found.
        std::size_t at = start;
        while (at < stop) {
            if (isSpace(text[at])) {
                ++at;
            } else if (text[at] == '/' && at + 1 < stop && text[at + 1] == '/') {
                // Cutting the view at its end bounds the search while the offsets stay those of
                // the full text.
                const std::size_t end = text.substr(0, stop).find('\n', at + 2);
                if (end == std::string_view::npos) return std::nullopt;
                at = end;
            } else if (text[at] == '/' && at + 1 < stop && text[at + 1] == '*') {
                const std::size_t end = text.substr(0, stop).find("*/", at + 2);
                if (end == std::string_view::npos) return std::nullopt;
                at = end + 2;
            } else {
                return at;
            }
        }
        return std::nullopt;
    }

private:
    // Reads four hex digits in either case, shifting in four bits for each: "00e9" gives 0xE9.
    // `index` moves only when all four are good.
    std::optional<std::uint32_t> hexUnit(std::size_t& index) const {
        if (index + 4 > text.size()) return std::nullopt;
        std::uint32_t unit = 0;
        for (std::size_t offset = 0; offset < 4; ++offset) {
            const char c = text[index + offset];
            unit <<= 4;
            if (c >= '0' && c <= '9') unit |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') unit |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') unit |= static_cast<std::uint32_t>(c - 'A' + 10);
            else return std::nullopt;
        }
        index += 4;
        return unit;
    }

    std::string_view text;
};

bool allSpacesAndTabs(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

bool allWhiteSpace(std::string_view text) {
    return text.find_first_not_of(" \t\n\r") == std::string_view::npos;
}

std::size_t lineStart(std::string_view text, std::size_t index) {
    // The search starts one before `index`, so a line feed at `index` itself does not count. Index
    // 0 is handled apart because subtracting from it would wrap around.
    const std::size_t newline = index == 0 ? std::string_view::npos : text.rfind('\n', index - 1);
    return newline == std::string_view::npos ? 0 : newline + 1;
}

std::string closingBraceIndent(std::string_view text, const Document& document) {
    const std::size_t start = lineStart(text, document.closeIndex);
    const std::string_view before = text.substr(start, document.closeIndex - start);
    // When anything but blanks stands before the brace, as in `{"a": 1}`, the line has no indent
    // to copy.
    return allSpacesAndTabs(before) ? std::string(before) : std::string();
}

// Copies the indent of the first member if that member begins its line. Otherwise it goes two
// spaces deeper than a closing brace that begins its line, and failing that uses two spaces.
std::string detectKeyIndent(std::string_view text, const Document& document) {
    if (!document.entries.empty()) {
        const std::size_t keyStart = document.entries.front().keyStart;
        const std::size_t start = lineStart(text, keyStart);
        const std::string_view before = text.substr(start, keyStart - start);
        if (allSpacesAndTabs(before)) return std::string(before);
    }
    const std::size_t start = lineStart(text, document.closeIndex);
    const std::string_view before = text.substr(start, document.closeIndex - start);
    if (allSpacesAndTabs(before)) return std::string(before) + "  ";
    return "  ";
}

// Writes the short escapes that `readStringLiteral` decodes, so that a key inserted with them is
// found again by a later scan.
std::string escapeKey(std::string_view key) {
    std::string escaped;
    for (const char c : key) {
        switch (c) {
        case '"': escaped += "\\\""; break;
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        case '\t': escaped += "\\t"; break;
        case '\b': escaped += "\\b"; break;
        case '\f': escaped += "\\f"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

std::string scalarText(const OrderedJSON& value) {
    // The indent of -1 keeps the output on one line. With `replace`, bytes that are not UTF-8
    // become a replacement character, where the default handler would throw.
    return value.dump(-1, ' ', false, OrderedJSON::error_handler_t::replace);
}

// Lays out a value two spaces deeper per level, with `indent` being that of the line the value
// starts on. Empty objects and arrays take the last branch and stay `{}` or `[]`.
void pretty(const OrderedJSON& value, const std::string& indent, std::string& out) {
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ",\n";
            first = false;
            // Wrapping the key as a JSON string lets the library quote and escape it.
            out += indent + "  " + scalarText(OrderedJSON(it.key())) + " : ";
            pretty(it.value(), indent + "  ", out);
        }
        out += "\n" + indent + "}";
    } else if (value.is_array() && !value.empty()) {
        out += "[\n";
        bool first = true;
        for (const OrderedJSON& element : value) {
            if (!first) out += ",\n";
            first = false;
            out += indent + "  ";
            pretty(element, indent + "  ", out);
        }
        out += "\n" + indent + "]";
    } else {
        out += scalarText(value);
    }
}

// Does not know about strings, so a "//" in one would count as a comment. The caller passes only
// the stretch between a comma and the next key, which holds nothing but white space and comments.
bool endsInsideLineComment(std::string_view text) {
    bool inLine = false;
    std::size_t at = 0;
    while (at < text.size()) {
        if (inLine) {
            if (text[at] == '\n') inLine = false;
            ++at;
        } else if (text.substr(at, 2) == "//") {
            inLine = true;
            at += 2;
        } else if (text.substr(at, 2) == "/*") {
            const std::size_t end = text.find("*/", at + 2);
            at = end == std::string_view::npos ? text.size() : end + 2;
        } else {
            ++at;
        }
    }
    return inLine;
}

std::string trimmedTrailingWhiteSpace(std::string_view text) {
    const std::size_t end = text.find_last_not_of(" \t\n\r");
    return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

// Blanks before the break are passed over, and a tail with nothing but blanks has no break.
bool startsWithLineBreak(std::string_view tail) {
    const std::size_t at = tail.find_first_not_of(" \t");
    if (at == std::string_view::npos) return false;
    const char c = tail[at];
    if (c == '\n' || c == '\v' || c == '\f' || c == '\r') return true;
    const std::string_view rest = tail.substr(at);
    return rest.starts_with("\xC2\x85") || rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9");
}

} // namespace

// Lays the value out from column zero, then shifts every line but the first, which follows the key
// on its own line. With a two-space indent, `{"a": 1}` gets its member at four spaces and its
// closing brace at two. Splitting at line feeds cannot cut a string, since the dump escapes them.
std::string valueText(const OrderedJSON& value, std::string_view indent) {
    if (!value.is_object() && !value.is_array()) return scalarText(value);
    std::string text;
    pretty(value, "", text);
    std::vector<std::string> lines = Text::split(text, '\n', false);
    if (lines.size() == 1) return text;
    for (std::size_t index = 1; index < lines.size(); ++index) {
        if (!lines[index].empty()) lines[index] = std::string(indent) + lines[index];
    }
    return Text::join(lines, "\n");
}

// Replaces the value of the first member with this key, or adds the member at the end of the
// object. None means the text could not be scanned as an object, and nothing was changed.
std::optional<std::string> setTopLevelValue(std::string_view text, std::string_view key, const OrderedJSON& value) {
    const Scanner scanner(text);
    const std::optional<Document> document = scanner.parseTopLevelObject();
    if (!document) return std::nullopt;
    const std::string keyIndent = detectKeyIndent(text, *document);
    const std::string newValue = valueText(value, keyIndent);
    for (const Entry& entry : document->entries) {
        if (entry.key != key) continue;
        // Only the value's own range is replaced, so the key's spelling and the spacing around the
        // colon remain.
        return std::string(text.substr(0, entry.valueStart)) + newValue + std::string(text.substr(entry.valueEnd));
    }
    const std::string member = "\"" + escapeKey(key) + "\": " + newValue;
    const std::string braceIndent = closingBraceIndent(text, *document);
    if (!document->entries.empty()) {
        // The comma goes straight after the last value; placed any later, it could land inside a
        // comment that follows.
        const std::size_t lastEnd = document->entries.back().valueEnd;
        // A line feed already before the brace ends the new member's line too. Without one, the
        // insertion brings its own: adding `b` to `{"a": 1}` puts `"b": 2` on a second line and
        // the brace on a third.
        const bool lineFeedBeforeBrace = text.substr(lastEnd, document->closeIndex - lastEnd).find('\n') != std::string_view::npos;
        const std::string insertion = lineFeedBeforeBrace ? ",\n" + keyIndent + member
                                                          : ",\n" + keyIndent + member + "\n" + braceIndent;
        return std::string(text.substr(0, lastEnd)) + insertion + std::string(text.substr(lastEnd));
    }
    const std::string_view between = text.substr(document->bodyStart, document->closeIndex - document->bodyStart);
    // An empty body is rebuilt and its old white space dropped, so `{}` becomes a brace, an
    // indented member and a brace on three lines.
    if (allWhiteSpace(between)) {
        return std::string(text.substr(0, document->bodyStart)) + "\n" + keyIndent + member + "\n" + braceIndent +
               std::string(text.substr(document->closeIndex));
    }
    std::string before(text.substr(0, document->closeIndex));
    while (!before.empty() && (before.back() == ' ' || before.back() == '\t')) before.pop_back();
    // Here the body holds only comments. The member needs a fresh line, because a line comment
    // before it would otherwise swallow it.
    if (!before.empty() && before.back() != '\n') before += '\n';
    return before + keyIndent + member + "\n" + braceIndent + std::string(text.substr(document->closeIndex));
}

// Removes the first member with this key along with one comma. A sole member, one with a successor
// and the last of several are treated apart, since the comma to drop lies in a different place for
// each.
std::optional<std::string> deleteTopLevelKey(std::string_view text, std::string_view key) {
    const Scanner scanner(text);
    const std::optional<Document> document = scanner.parseTopLevelObject();
    if (!document) return std::nullopt;
    const std::vector<Entry>& entries = document->entries;
    std::size_t found = entries.size();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].key == key) {
            found = index;
            break;
        }
    }
    // A missing key gives the text back unchanged, which keeps it distinct from the none of text
    // that is not an object.
    if (found == entries.size()) return std::string(text);
    const Entry& entry = entries[found];
    const auto piece = [&](std::size_t from, std::size_t to) { return text.substr(from, to - from); };

    if (entries.size() == 1) {
        // With no other member, the only comma that can stand here is a trailing one. It has to go
        // too, as `{,}` would no longer scan.
        const std::optional<std::size_t> next = scanner.findNextNonSpace(entry.valueEnd, document->closeIndex);
        const bool trailingComma = next && text[*next] == ',';
        const bool cleanBefore = allWhiteSpace(piece(document->bodyStart, entry.keyStart));
        const bool cleanAfter = trailingComma
                                    ? allWhiteSpace(piece(*next + 1, document->closeIndex)) && allWhiteSpace(piece(entry.valueEnd, *next))
                                    : allWhiteSpace(piece(entry.valueEnd, document->closeIndex));
        // With only white space around the member, the body is emptied completely: an object
        // spread over three lines becomes `{}`.
        if (cleanBefore && cleanAfter) {
            return std::string(text.substr(0, document->bodyStart)) + std::string(text.substr(document->closeIndex));
        }
        const std::size_t memberEnd = trailingComma ? *next + 1 : entry.valueEnd;
        // A member on a line of its own (beside comments) goes with its line.
        std::size_t lineStart = entry.keyStart;
        while (lineStart > document->bodyStart && (text[lineStart - 1] == ' ' || text[lineStart - 1] == '\t')) --lineStart;
        std::size_t lineEnd = memberEnd;
        while (lineEnd < document->closeIndex && (text[lineEnd] == ' ' || text[lineEnd] == '\t')) ++lineEnd;
        // The whole line goes only if nothing else stands on it; a comment before or after the
        // member on that line fails this test.
        if (lineStart > 0 && text[lineStart - 1] == '\n' && lineEnd < document->closeIndex && text[lineEnd] == '\n') {
            return std::string(text.substr(0, lineStart)) + std::string(text.substr(lineEnd + 1));
        }
        // Cuts the member and its comma separately, so a comment between the two is kept.
        if (trailingComma) {
            return std::string(text.substr(0, entry.keyStart)) + std::string(piece(entry.valueEnd, *next)) +
                   std::string(text.substr(*next + 1));
        }
        return std::string(text.substr(0, entry.keyStart)) + std::string(text.substr(entry.valueEnd));
    }

    if (found + 1 < entries.size()) {
        const std::size_t nextKey = entries[found + 1].keyStart;
        const std::optional<std::size_t> next = scanner.findNextNonSpace(entry.valueEnd, nextKey);
        std::size_t cut = entry.valueEnd;
        // The member takes its following comma with it, and also any comment between the value and
        // that comma.
        if (next && text[*next] == ',') {
            // Blanks after the comma go as well: removing `a` from `{"a": 1, "b": 2}` leaves
            // `{"b": 2}`.
            cut = *next + 1;
            while (cut < nextKey && (text[cut] == ' ' || text[cut] == '\t')) ++cut;
            if (cut < nextKey && text[cut] == '\n') ++cut;
        }
        return std::string(text.substr(0, entry.keyStart)) + std::string(text.substr(cut));
    }

    // The last of several members gives up the comma before it, so `found` is at least 1 here and
    // the previous entry exists.
    const std::size_t previousEnd = entries[found - 1].valueEnd;
    const std::optional<std::size_t> comma = scanner.findNextNonSpace(previousEnd, entry.keyStart);
    if (comma && text[*comma] == ',') {
        // Comments between that comma and the key are kept; only the white space leading up to the
        // key is trimmed.
        const std::string keptMiddle = trimmedTrailingWhiteSpace(piece(*comma + 1, entry.keyStart));
        std::string tail(text.substr(entry.valueEnd));
        // The trim may have taken the line feed that ended a line comment. Without a new one, the
        // closing brace would become part of that comment.
        if (endsInsideLineComment(keptMiddle) && !startsWithLineBreak(tail)) tail = "\n" + tail;
        // An object written on one line got its closing brace moved down when this member was
        // inserted; taking the member out puts the brace back.
        const std::string braceLineBreak = "\n" + closingBraceIndent(text, *document);
        const bool oneLineBefore = piece(0, *comma).find('\n') == std::string_view::npos;
        // Undoes what `setTopLevelValue` did to a one-line object: with `b` removed, `{"a": 1}` is
        // on one line again. A kept comment, an earlier line feed or other text before the brace
        // rules this out.
        if (keptMiddle.empty() && oneLineBefore && piece(entry.valueEnd, document->closeIndex) == braceLineBreak) {
            tail = std::string(text.substr(document->closeIndex));
        }
        return std::string(text.substr(0, *comma)) + keptMiddle + tail;
    }
    return std::string(text.substr(0, entry.keyStart)) + std::string(text.substr(entry.valueEnd));
}

} // namespace torvel::JSONMinimalEditor
