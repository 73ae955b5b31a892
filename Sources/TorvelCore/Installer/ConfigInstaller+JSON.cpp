/*
 * Reads agents' JSON files, comments included, into documents that must be objects, and can say in
 * words why a text was refused. Parsing and explaining take the same steps in the same order:
 * UTF-8, comments, depth, then the parser, so the reason given fits the refusal. Bad input comes
 * back as an empty result or a sentence; parse errors are not passed on to the caller.
 */
#include "TorvelCore/Installer/ConfigInstaller+JSON.h"

#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel::ConfigInstaller {

namespace {

// Deeper nesting is refused so that later recursive walks cannot exhaust the stack.
constexpr std::size_t maximumDepth = 512;

// Counts open brackets without checking that they pair up, which is left to the parser. Brackets
// inside strings are ignored: [{"a":"[["}] has depth 2.
bool withinDepth(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char c = text[index];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\') ++index;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // The 512th open level still passes; the 513th is refused.
            if (++depth > maximumDepth) return false;
        } else if ((c == '}' || c == ']') && depth > 0) {
            // The test for zero above keeps a stray closing bracket from wrapping the unsigned
            // count to a huge number.
            --depth;
        }
    }
    return true;
}

} // namespace

std::string stripJSONComments(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        // Strings are copied whole, so the slashes in "a//b" are not taken for a comment.
        if (c == '"') {
            out += c;
            ++at;
            while (at < text.size()) {
                const char d = text[at];
                out += d;
                ++at;
                if (d == '\\' && at < text.size()) {
                    out += text[at++];
                } else if (d == '"') {
                    break;
                }
            }
        } else if (c == '/' && at + 1 < text.size() && text[at + 1] == '/') {
            // Stops at the line feed without consuming it; the next round copies it, which keeps
            // the line count.
            const std::size_t end = text.find('\n', at + 2);
            at = end == std::string_view::npos ? text.size() : end;
        } else if (c == '/' && at + 1 < text.size() && text[at + 1] == '*') {
            const std::size_t end = text.find("*/", at + 2);
            const std::size_t after = end == std::string_view::npos ? text.size() : end + 2;
            // The comment's line feeds stay, so a position in the result is on the line it was.
            out.append(static_cast<std::size_t>(std::count(text.begin() + static_cast<long>(at), text.begin() + static_cast<long>(after), '\n')), '\n');
            at = after;
        } else {
            out += c;
            ++at;
        }
    }
    return out;
}

std::optional<OrderedJSON> parseJSONText(std::string_view text) {
    if (!Text::isValidUTF8(text)) return std::nullopt;
    const std::string stripped = stripJSONComments(text);
    if (!withinDepth(stripped)) return std::nullopt;
    // With exceptions turned off, a syntax error yields a discarded value, which the next line
    // turns into none.
    OrderedJSON document = OrderedJSON::parse(stripped, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    return document;
}

std::optional<std::string> jsonReadProblem(std::string_view text, bool allowComments) {
    if (!Text::isValidUTF8(text)) return "not UTF-8 text";
    const std::string stripped = allowComments ? stripJSONComments(text) : std::string(text);
    if (!withinDepth(stripped)) return "nested deeper than the installer reads";
    // Parses with exceptions on, because only the exception carries the position of the error.
    try {
        if (!OrderedJSON::parse(stripped).is_object()) return "not a JSON object";
    } catch (const OrderedJSON::parse_error& error) {
        const std::size_t end = std::min<std::size_t>(error.byte > 0 ? error.byte - 1 : 0, stripped.size());
        const auto line = 1 + std::count(stripped.begin(), stripped.begin() + static_cast<long>(end), '\n');
        return "not JSON (line " + std::to_string(line) + ")";
    }
    return std::nullopt;
}

std::optional<OrderedJSON> parseJSONFile(const std::string& path) {
    const std::optional<Bytes> bytes = FileContents::read(path);
    if (!bytes) return std::nullopt;
    return parseJSONText(asStringView(*bytes));
}

// The pointer leads into the caller's document, so it is good only while that document lives and
// is not changed. A missing key and a value that is not an object both give null.
const OrderedJSON* objectMember(const OrderedJSON& document, std::string_view key) {
    if (!document.is_object()) return nullptr;
    const auto it = document.find(std::string(key));
    if (it == document.end() || !it->is_object()) return nullptr;
    return &*it;
}

} // namespace torvel::ConfigInstaller
