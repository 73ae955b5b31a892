// The forgiving reader of the part of config.toml that trust records and the hooks switch need.
// It never refuses a file: Codex's own config may hold anything, and what is not understood is
// skipped line by line.

#include "TorvelCore/CodexTrust/CodexHookTrustDetector.h"

#include "TorvelCore/Codex/CodexConfigFile.h"
#include "TorvelCore/Support/TOML/TOMLQuoteWalk.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace torvel::CodexHookTrustDetector {

namespace {


// White space trimmed at both ends; the ASCII ends of a line are cut without decoding it, as
// config.toml lines are long and mostly ASCII.
std::string trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // Bytes from 0x80 up may belong to a wider white space, such as a no-break space, so those
    // ends go to the full trim.
    if (text.empty() || (static_cast<unsigned char>(text.front()) < 0x80 && static_cast<unsigned char>(text.back()) < 0x80)) {
        return std::string(text);
    }
    return Text::trimmedWhitespace(text);
}

// Opening brackets minus closing ones, outside quotes. The walk carries the quote state, so it
// must see each character in order. `["a]", [` gives 2, as the bracket in quotes does not count.
std::int64_t bracketBalance(std::string_view text) {
    TOMLQuoteWalk quotes;
    std::int64_t balance = 0;
    for (char c : text) {
        if (!quotes.outside(c)) continue;
        if (c == '[') ++balance;
        if (c == ']') --balance;
    }
    return balance;
}

// One tight pass over the line: config.toml lines are long, and this runs on every line of every read.
std::optional<std::size_t> firstUnquoted(char character, std::string_view in) {
    const std::size_t size = in.size();
    for (std::size_t at = 0; at < size; ++at) {
        const char c = in[at];
        if (c == character) return at;
        if (c == '\'') {
            // Single quotes know no escapes, so the next one closes the run. When there is none,
            // `at` becomes npos and the check below ends the search.
            at = in.find('\'', at + 1);
        } else if (c == '"') {
            // A backslash in a double-quoted run takes the next character with it: the closing quote
            // is the first one after an even run of backslashes.
            const std::size_t start = at + 1;
            // In `"a\"=b" = 1` the quote at 3 follows one backslash and is passed over, the one at
            // 6 closes the run, and a search for `=` returns 8.
            for (at = in.find('"', start); at != std::string_view::npos; at = in.find('"', at + 1)) {
                std::size_t backslashes = 0;
                while (at - backslashes > start && in[at - backslashes - 1] == '\\') ++backslashes;
                if (backslashes % 2 == 0) break;
            }
        } else {
            continue;
        }
        if (at >= size) return std::nullopt;  // a run left open hides the rest
    }
    return std::nullopt;
}

// Takes a text that is quoted as a whole and gives what is inside, or nothing when its ends are
// not a matching pair. Single-quoted text is taken as it stands; in double quotes `"a\tb"` gives
// a, a tab and b.
std::optional<std::string> parseString(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    if (text.front() == '\'' && text.back() == '\'') return std::string(text.substr(1, text.size() - 2));
    if (text.front() != '"' || text.back() != '"') return std::nullopt;
    const std::string_view inside = text.substr(1, text.size() - 2);
    if (inside.find('\\') == std::string_view::npos) return std::string(inside);
    std::string out;
    for (std::size_t index = 0; index < inside.size(); ++index) {
        if (inside[index] != '\\') {
            out += inside[index];
            continue;
        }
        if (++index == inside.size()) break;
        const char next = inside[index];
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

// Cuts at `on` outside quotes and brackets, so `a = {x = 1, y = 2}, b = "c,d"` cut at commas gives
// two pieces.
std::vector<std::string> splitUnquoted(std::string_view text, char on) {
    std::vector<std::string> pieces;
    TOMLQuoteWalk quotes;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char c = text[index];
        if (!quotes.outside(c)) continue;
        if (c == '{' || c == '[') ++depth;
        else if (c == '}' || c == ']') --depth;
        else if (c == on && depth == 0) {
            pieces.emplace_back(text.substr(start, index - start));
            start = index + 1;
        }
    }
    // A blank rest adds no piece, so an empty inline table gives none and a trailing comma does no
    // harm.
    if (!Text::isBlank(text.substr(start))) pieces.emplace_back(text.substr(start));
    return pieces;
}

// The lines of a text, cut at every line break (LF, VT, FF, CR, NEL, U+2028, U+2029).
std::vector<std::string_view> lines(std::string_view text) {
    // The bytes that may start a line break: LF, VT, FF, CR, and the lead bytes of NEL, U+2028 and U+2029.
    static constexpr auto mayBreak = [] {
        std::array<bool, 256> table{};
        for (unsigned char byte : {0x0A, 0x0B, 0x0C, 0x0D, 0xC2, 0xE2}) table[byte] = true;
        return table;
    }();
    std::vector<std::string_view> found;
    std::size_t start = 0;
    for (std::size_t index = 0; index < text.size();) {
        const auto byte = static_cast<unsigned char>(text[index]);
        if (!mayBreak[byte]) {
            ++index;
            continue;
        }
        std::size_t width = 0;
        if (byte <= 0x0D) width = 1;
        else if (byte == 0xC2 && index + 1 < text.size() && static_cast<unsigned char>(text[index + 1]) == 0x85) width = 2;
        else if (byte == 0xE2 && index + 2 < text.size() && static_cast<unsigned char>(text[index + 1]) == 0x80 &&
                 (static_cast<unsigned char>(text[index + 2]) == 0xA8 || static_cast<unsigned char>(text[index + 2]) == 0xA9)) {
            width = 3;
        }
        // 0xC2 and 0xE2 also begin ordinary characters, such as the euro sign (E2 82 AC); the scan
        // then goes on by one byte.
        if (width == 0) {
            ++index;
            continue;
        }
        // CR LF counts as two breaks with an empty line between them, which `hookStates` skips.
        // The lines are views into `text`.
        found.push_back(text.substr(start, index - start));
        index += width;
        start = index;
    }
    found.push_back(text.substr(start));
    return found;
}

// Files one value under its full path. `enabled = true` under `[hooks.state."k"]` arrives with
// four segments, and `"k" = { enabled = true }` under `[hooks.state]` with three and an inline
// table; both fill the same record. A later value of the right type replaces the earlier one,
// while a value of another type leaves it standing.
void assign(HookStates& states, const std::vector<std::string>& path, const TOMLValue& value) {
    if (path == std::vector<std::string>{"features", "hooks"} && value == TOMLValue::boolean(false)) {
        // Never undone by a later "true": Codex reads the switch as off.
        states.featureOff = true;
    }
    if (path.size() < 3 || path[0] != "hooks" || path[1] != "state") return;
    if (path.size() == 4) {
        if (path[3] == "enabled" && value.kind == TOMLValue::Kind::boolean) {
            states.states[path[2]].enabled = value.flag;
        } else if (path[3] == "trusted_hash" && value.kind == TOMLValue::Kind::string) {
            states.states[path[2]].trustedHash = value.text;
        }
    } else if (path.size() == 3 && value.kind == TOMLValue::Kind::inlineTable) {
        // The record is made even when neither member is usable, so the key is then present with
        // both fields absent.
        CodexHookStateEntry& record = states.states[path[2]];
        if (const TOMLValue* hash = value.member("trusted_hash"); hash && hash->kind == TOMLValue::Kind::string) {
            record.trustedHash = hash->text;
        }
        if (const TOMLValue* enabled = value.member("enabled"); enabled && enabled->kind == TOMLValue::Kind::boolean) {
            record.enabled = enabled->flag;
        }
    }
}

} // namespace

const TOMLValue* TOMLValue::member(std::string_view name) const {
    const auto found = std::find_if(members.begin(), members.end(), [&](const auto& entry) { return entry.first == name; });
    return found == members.end() ? nullptr : &found->second;
}

std::string stripComment(std::string_view line) {
    if (line.find('#') == std::string_view::npos) return std::string(line);
    // No position means that no `#` stands outside quotes or that an open quote hides the rest;
    // the line is kept whole in both cases.
    const std::optional<std::size_t> hash = firstUnquoted('#', line);
    return std::string(hash ? line.substr(0, *hash) : line);
}

// Reads a key character by character, with `quote` holding the open quote mark.
// `hooks.state."a.b"` gives hooks, state and a.b, as a dot in quotes does not cut. An empty bare
// segment, as in `a..b`, or a quote left open refuses the whole key.
std::optional<std::vector<std::string>> splitDottedKey(std::string_view key) {
    std::vector<std::string> segments;
    std::string current;
    bool quoted = false;
    char quote = 0;
    bool escaped = false;
    // `quoted` remembers that the segment had quotes: `""` then passes as an empty segment and
    // blanks inside quotes are kept, whereas a bare segment must not be empty.
    const auto close = [&]() {
        if (!quoted) {
            std::string segment = trimmed(current);
            if (segment.empty()) return false;
            segments.push_back(std::move(segment));
        } else {
            segments.push_back(current);
        }
        current.clear();
        quoted = false;
        return true;
    };
    for (char c : key) {
        if (quote != 0) {
            if (escaped) {
                current += c;
                escaped = false;
            } else if (quote == '"' && c == '\\') {
                escaped = true;
            } else if (c == quote) {
                quote = 0;
            } else {
                current += c;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
            current.clear();
            quoted = true;
        } else if (c == '.') {
            if (!close()) return std::nullopt;
        } else if (c != ' ' && c != '\t') {
            current += c;
        }
    }
    // No dot follows the last segment, so it is closed here; this also refuses an empty key and
    // one that ends in a dot.
    if (quote != 0 || !close()) return std::nullopt;
    return segments;
}

// Tries boolean, string and inline table in turn. What fits none of them, a number or an array for
// example, becomes `other`, which `assign` passes over. Each member of an inline table is read by
// calling this again, so nested tables are read the same way.
TOMLValue parseValue(std::string_view raw) {
    const std::string text = trimmed(raw);
    if (text == "true") return TOMLValue::boolean(true);
    if (text == "false") return TOMLValue::boolean(false);
    if (std::optional<std::string> string = parseString(text)) return TOMLValue::string(std::move(*string));
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}') {
        TOMLValue table;
        table.kind = TOMLValue::Kind::inlineTable;
        for (const std::string& piece : splitUnquoted(std::string_view(text).substr(1, text.size() - 2), ',')) {
            const std::optional<std::size_t> equals = firstUnquoted('=', piece);
            if (!equals) continue;
            const std::optional<std::vector<std::string>> name = splitDottedKey(std::string_view(piece).substr(0, *equals));
            // A member with a dotted or unreadable name is skipped alone; the rest of the table
            // still counts.
            if (!name || name->size() != 1) continue;
            TOMLValue member = parseValue(std::string_view(piece).substr(*equals + 1));
            const auto existing = std::find_if(table.members.begin(), table.members.end(),
                                               [&](const auto& entry) { return entry.first == name->front(); });
            // A repeated name replaces the earlier value in its place, so `{enabled = true,
            // enabled = false}` ends as false.
            if (existing != table.members.end()) existing->second = std::move(member);
            else table.members.emplace_back(name->front(), std::move(member));
        }
        return table;
    }
    return TOMLValue::other();
}

HookStates hookStates(std::string_view configTOML) {
    // Tables no key can match: an array of tables, and a header that cannot be read.
    static const std::vector<std::string> arrayTable{std::string(1, '\0') + "array"};
    // `assign` looks for "features" or "hooks" as the first segment, so keys under these two names
    // are read and dropped until the next header.
    static const std::vector<std::string> unreadableTable{std::string(1, '\0') + "unreadable"};

    HookStates states;
    std::vector<std::string> table;
    std::string_view pendingDelimiter;  // empty while no multi-line string is open
    std::int64_t openArrays = 0;
    for (std::string_view raw : lines(configTOML)) {
        // Tested before comments and headers, since `#` and `[` are plain text inside a multi-line
        // string. The line with the closing delimiter is skipped as a whole.
        if (!pendingDelimiter.empty()) {
            if (raw.find(pendingDelimiter) != std::string_view::npos) pendingDelimiter = {};
            continue;
        }
        const std::string line = trimmed(stripComment(raw));
        if (line.empty()) continue;
        // Comes before the header test, because a row such as `["a"],` in an open array starts
        // with a bracket too.
        if (openArrays > 0) {
            // After `x = [[1],` one bracket is open; a next line `[2]]` counts as -1 and brings it
            // to 0. The floor keeps surplus closing brackets from making the count negative.
            openArrays = std::max<std::int64_t>(0, openArrays + bracketBalance(line));
            continue;
        }
        if (line.starts_with("[[")) {
            table = arrayTable;
            continue;
        }
        if (line.starts_with('[')) {
            table = CodexConfigFile::tomlTableSegments(line).value_or(unreadableTable);
            continue;
        }
        // The search passes over quotes, so a key such as `"a=b"` stays whole.
        const std::optional<std::size_t> equals = firstUnquoted('=', line);
        if (!equals) continue;
        const std::string_view keyText = std::string_view(line).substr(0, *equals);
        const std::string valueText = trimmed(std::string_view(line).substr(*equals + 1));
        bool opensString = false;
        for (std::string_view delimiter : {std::string_view("\"\"\""), std::string_view("'''")}) {
            // A string that also closes on this line opens nothing and goes on to `parseValue`.
            // The search starts behind the opening delimiter, which would otherwise find itself.
            if (valueText.starts_with(delimiter) && std::string_view(valueText).substr(3).find(delimiter) == std::string_view::npos) {
                pendingDelimiter = delimiter;
                opensString = true;
                break;
            }
        }
        if (opensString) continue;
        if (valueText.starts_with('[')) {
            const std::int64_t balance = bracketBalance(valueText);
            // An array that closes on its own line leaves the count at 0, and the next line is
            // read as usual.
            if (balance >= 1) openArrays = balance;
            continue;
        }
        const std::optional<std::vector<std::string>> key = splitDottedKey(keyText);
        if (!key) continue;
        // Header and key add up to one path, so `hooks.state."k".enabled` before the first header
        // means the same as `enabled` under `[hooks.state."k"]`.
        std::vector<std::string> path = table;
        path.insert(path.end(), key->begin(), key->end());
        assign(states, path, parseValue(valueText));
    }
    return states;
}

} // namespace torvel::CodexHookTrustDetector
