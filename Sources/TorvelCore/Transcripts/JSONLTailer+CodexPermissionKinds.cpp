/*
 * Works out whether a Codex permission request asks for network, file system or both. A direct
 * call hands over its arguments as JSON; a code-mode script has to be searched for calls, and the
 * object literal in each call read byte by byte. There nextCode finds the tool name outside
 * strings and comments, and permissionKeys uses objectEntries to read the outer literal and then
 * the one under its permissions key. An argument that can't be read this way adds no kinds, yet
 * the call itself still counts.
 */
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace torvel {

// A small lexer over a code-mode script: finds calls of one tool and the keys of one object
// literal without building a syntax tree. Positions are byte offsets.
struct JSONLTailer::CodeModeScript {
    // A view, not a copy: the script text must outlive this object.
    std::string_view bytes;

    std::size_t end() const { return bytes.size(); }

    // Bytes from 0x80 up belong to multi-byte UTF-8 characters and are taken as part of a name, so
    // such names are not split.
    static bool isIdentifierByte(unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '$' || c == '_' ||
               c >= 0x80;
    }
    static bool isTriviaByte(unsigned char c) { return c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20; }

    unsigned char at(std::size_t p) const { return static_cast<unsigned char>(bytes[p]); }

    // Returns the position after a string, template or comment starting at p, or nullopt when none
    // starts there. An unclosed one runs to the end of the script.
    std::optional<std::size_t> skipLiteralOrComment(std::size_t p) const {
        if (p >= end()) return std::nullopt;
        const unsigned char c = at(p);
        if (c == '"' || c == '\'' || c == '`') {
            std::size_t q = p + 1;
            while (q < end()) {
                if (at(q) == '\\') {
                    // Steps over the escaped byte, so an escaped quote does not close the string.
                    // After a trailing backslash q passes the end, and the loop stops.
                    q += 2;
                    continue;
                }
                if (at(q) == c) return q + 1;
                ++q;
            }
            return end();
        }
        if (c == '/' && p + 1 < end()) {
            if (at(p + 1) == '*') {
                const std::size_t close = bytes.find("*/", p + 2);
                return close == std::string_view::npos ? end() : close + 2;
            }
            if (at(p + 1) == '/') {
                const std::size_t newline = bytes.find('\n', p + 2);
                // Stops on the newline itself, which callers then treat as ordinary whitespace.
                return newline == std::string_view::npos ? end() : newline;
            }
        }
        return std::nullopt;
    }

    std::size_t skipTrivia(std::size_t p) const {
        while (p < end()) {
            const unsigned char c = at(p);
            // Whitespace and '/' (0x2F) all lie below 0x30, so a letter or digit ends the scan at
            // once.
            if (c >= 0x30) break;
            if (isTriviaByte(c)) {
                ++p;
            } else if (c == '/' && p + 1 < end() && (at(p + 1) == '/' || at(p + 1) == '*')) {
                p = *skipLiteralOrComment(p);
            } else {
                break;
            }
        }
        return p;
    }

    std::optional<std::size_t> nextCode(std::string_view needle, std::size_t from) const {
        std::size_t p = from;
        while (p < end()) {
            if (const auto skipped = skipLiteralOrComment(p)) {
                p = *skipped;
                continue;
            }
            if (bytes.substr(p).starts_with(needle)) return p;
            ++p;
        }
        return std::nullopt;
    }

    using Entry = std::pair<std::string, std::optional<std::size_t>>;

    // Lists the top-level keys of the literal at p, each with the offset of its value: for
    // "{network: true}" that is network at 10. Order and duplicates are kept, and escapes in
    // quoted keys are not decoded. A literal that does not close gives nullopt, not a partial
    // list.
    std::optional<std::vector<Entry>> objectEntries(std::size_t p) const {
        if (p >= end() || at(p) != '{') return std::nullopt;
        std::vector<Entry> entries;
        p += 1;
        while (true) {
            p = skipTrivia(p);
            if (p >= end()) return std::nullopt;
            const unsigned char c = at(p);
            if (c == '}') return entries;
            std::optional<std::string> key;
            if (c == '"' || c == '\'') {
                std::size_t q = p + 1;
                while (q < end() && at(q) != c) q += at(q) == '\\' ? 2 : 1;
                // An escape can carry q past the end, so it is clamped before the key is cut out.
                const std::size_t close = std::min(q, end());
                key = std::string(bytes.substr(p + 1, close - p - 1));
                p = std::min(close + 1, end());
            } else if (isIdentifierByte(c)) {
                std::size_t q = p;
                while (q < end() && isIdentifierByte(at(q))) ++q;
                key = std::string(bytes.substr(p, q - p));
                p = q;
            }
            p = skipTrivia(p);
            // Spreads and computed keys leave key empty and are skipped below like a value. A name
            // followed by something else, such as a method's parenthesis, is not recorded either.
            if (key) {
                if (p >= end()) return std::nullopt;
                if (at(p) == ',' || at(p) == '}') {
                    // Shorthand such as "{network}" has no value to point at, hence no offset.
                    entries.emplace_back(*key, std::nullopt);
                } else if (at(p) == ':') {
                    p = skipTrivia(p + 1);
                    entries.emplace_back(*key, p);
                }
            }
            // Skip the value (or whatever stands here) up to the next entry.
            int depth = 0;
            // Commas inside brackets belong to the value, so an entry ends just at depth 0. In "a:
            // [1, 2], b" the first comma is passed at depth 1 and the second ends the entry.
            while (p < end()) {
                const unsigned char v = at(p);
                if (v == '/' && p + 1 < end() && at(p + 1) == '/') {
                    const std::size_t newline = bytes.find('\n', p + 2);
                    if (newline == std::string_view::npos) return std::nullopt;
                    p = newline;
                    continue;
                }
                if (const auto skipped = skipLiteralOrComment(p)) {
                    p = *skipped;
                    continue;
                }
                if (v == '(' || v == '[' || v == '{') {
                    ++depth;
                } else if (v == ')' || v == ']' || v == '}') {
                    if (depth == 0) break;
                    --depth;
                } else if (v == ',' && depth == 0) {
                    break;
                }
                ++p;
            }
            if (p >= end()) return std::nullopt;
            // After a trailing comma the next round meets the closing brace and returns normally.
            // A stray ")" or "]" at depth 0 makes the literal unreadable.
            if (at(p) == ',') {
                ++p;
            } else if (at(p) != '}') {
                return std::nullopt;
            }
        }
    }

    // A shorthand entry counts as present, because its value can't be seen here. The byte after
    // the word is checked so that "null," is absent but "nullable" is not.
    bool isAbsentValue(std::optional<std::size_t> p) const {
        if (!p) return false;
        for (std::string_view word : {std::string_view("null"), std::string_view("undefined")}) {
            if (!bytes.substr(*p).starts_with(word)) continue;
            const std::size_t after = *p + word.size();
            return after >= end() || (at(after) < 0x80 && !isIdentifierByte(at(after)));
        }
        return false;
    }

    // Expects p just after the call's opening parenthesis. Permissions holding network: {enabled:
    // true} and file_system: null give the set {network}. The first permissions key decides; if it
    // is shorthand or not a literal, the set is empty.
    std::set<std::string> permissionKeys(std::size_t p) const {
        const auto entries = objectEntries(skipTrivia(p));
        if (!entries) return {};
        for (const Entry& entry : *entries) {
            if (entry.first != "permissions") continue;
            if (!entry.second) return {};
            const auto inner = objectEntries(*entry.second);
            if (!inner) return {};
            std::set<std::string> keys;
            for (const Entry& permission : *inner) {
                if (!isAbsentValue(permission.second)) keys.insert(permission.first);
            }
            return keys;
        }
        return {};
    }
};

// Arguments may be an object or a string of JSON text. The result lists network before file system
// whatever their order in the input, and a null value counts as not asked for.
std::vector<CodexPermissionKind> JSONLTailer::codexPermissionKinds(const JSON* arguments) {
    std::optional<JSON> object;
    if (arguments && arguments->is_object()) {
        object = *arguments;
    } else if (arguments && arguments->is_string()) {
        object = JSONReading::parse(arguments->get_ref<const std::string&>());
    }
    std::vector<CodexPermissionKind> kinds;
    if (!object || !object->is_object()) return kinds;
    const JSON* permissions = JSONReading::member(*object, "permissions");
    if (!permissions || !permissions->is_object()) return kinds;
    const auto present = [permissions](const char* key) {
        const auto found = permissions->find(key);
        return found != permissions->end() && !found->is_null();
    };
    if (present("network")) kinds.push_back(CodexPermissionKind::network);
    if (present("file_system")) kinds.push_back(CodexPermissionKind::fileSystem);
    return kinds;
}

// Nullopt means the script makes no such call; an empty list means it does, but no kind could be
// read. applyCodexResponseItem registers an ask in the second case and not in the first. Kinds
// from several calls are merged.
std::optional<std::vector<CodexPermissionKind>> JSONLTailer::codexPermissionKindsFromCodeModeSource(
    std::string_view source) {
    constexpr std::string_view needle = "tools.request_permissions";
    const CodeModeScript script{source};
    bool sawCall = false, network = false, fileSystem = false;
    for (auto p = script.nextCode(needle, 0); p; p = script.nextCode(needle, *p + needle.size())) {
        const std::size_t after = script.skipTrivia(*p + needle.size());
        // A mention without a parenthesis, such as storing the function in a variable, is not a
        // call. Whitespace and comments may stand in between.
        if (after >= script.end() || script.at(after) != '(') continue;
        sawCall = true;
        const std::set<std::string> keys = script.permissionKeys(after + 1);
        network = network || keys.contains("network");
        fileSystem = fileSystem || keys.contains("file_system");
    }
    if (!sawCall) return std::nullopt;
    std::vector<CodexPermissionKind> kinds;
    if (network) kinds.push_back(CodexPermissionKind::network);
    if (fileSystem) kinds.push_back(CodexPermissionKind::fileSystem);
    return kinds;
}

} // namespace torvel
