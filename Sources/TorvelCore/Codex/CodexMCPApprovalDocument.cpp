/*
 * Reads a strict subset of TOML into lines, tables and fields, and edits single lines of it to
 * approve one MCP tool or to take such approvals out again. Parsing refuses whatever it does not
 * recognise, so each table and field of a parsed document is tied to the line it came from, and
 * the edits rely on those line numbers. The approval edit first asks whether the server and tool
 * are named without ambiguity. Both edits read their own result back and return none when it does
 * not hold what was intended.
 */
#include "TorvelCore/Codex/CodexMCPApprovalDocument.h"

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/TOML/TOMLQuoteWalk.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <set>

namespace torvel {

namespace {

using KeyPath = CodexMCPApprovalDocument::KeyPath;
using Value = CodexMCPApprovalDocument::Value;

// Both limits are inclusive: a text of exactly 1048576 bytes or 4096 lines still passes.
constexpr std::size_t maximumBytes = 1024 * 1024;
constexpr std::size_t maximumLines = 4096;

// A path counts as its own prefix, so a search for what lies under a path also finds the path
// itself.
bool startsWith(const KeyPath& path, const KeyPath& prefix) {
    return prefix.size() <= path.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

KeyPath appending(KeyPath path, std::initializer_list<std::string> segments) {
    path.insert(path.end(), segments);
    return path;
}

bool isBareKey(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return Text::isASCIIAlphanumeric(c) || c == '_' || c == '-'; });
}

// The result is compared with a header line character for character, so a header that spells the
// same key another way, such as with needless quotes, does not match.
std::string renderedSegment(const std::string& segment) {
    if (isBareKey(segment)) return segment;
    std::string escaped = "\"";
    for (char c : segment) {
        if (c == '\\' || c == '"') escaped += '\\';
        escaped += c;
    }
    return escaped + "\"";
}

// Codex reads a name with every character outside [A-Za-z0-9_] as "_", one per code point.
std::string sanitised(std::string_view name) {
    std::string out;
    // Different names can end up alike: "my-tool" and "my_tool" both give "my_tool". That is why
    // `supports` counts names by this form.
    for (char32_t scalar : Text::scalars(name)) {
        out += Text::isASCIIAlphanumeric(scalar) || scalar == U'_' ? static_cast<char>(scalar) : '_';
    }
    return out;
}


// [0-9](_?[0-9])* from `at`; the position after it, or none.
std::optional<std::size_t> digitRun(std::string_view text, std::size_t at) {
    const auto isDigit = [&](std::size_t index) { return index < text.size() && text[index] >= '0' && text[index] <= '9'; };
    if (!isDigit(at)) return std::nullopt;
    std::size_t index = at + 1;
    while (true) {
        if (isDigit(index)) {
            // An underscore is taken only together with the digit after it: "1_000" is consumed
            // whole, while "1_" stops after the 1 and isNumber then fails on the rest.
            ++index;
        } else if (index < text.size() && text[index] == '_' && isDigit(index + 1)) {
            index += 2;
        } else {
            return index;
        }
    }
}

// A decimal integer or float as TOML writes one, without a base prefix or a leading zero.
bool isNumber(std::string_view text) {
    std::size_t index = 0;
    if (index < text.size() && (text[index] == '+' || text[index] == '-')) ++index;
    // A zero ends the integer part at once, so "0.5" passes while "05" stops at the 5 and fails
    // the final length check.
    if (index < text.size() && text[index] == '0') {
        ++index;
    } else if (index < text.size() && text[index] >= '1' && text[index] <= '9') {
        // The branch has just seen a digit at this position, so digitRun cannot return none and
        // the dereference holds.
        const auto end = digitRun(text, index);
        index = *end;
    } else {
        return false;
    }
    if (index < text.size() && text[index] == '.') {
        // A point needs a digit after it, as does an exponent: "1." and "1e" are both refused.
        const auto end = digitRun(text, index + 1);
        if (!end) return false;
        index = *end;
    }
    if (index < text.size() && (text[index] == 'e' || text[index] == 'E')) {
        ++index;
        if (index < text.size() && (text[index] == '+' || text[index] == '-')) ++index;
        const auto end = digitRun(text, index);
        if (!end) return false;
        index = *end;
    }
    return index == text.size();
}

// An absolute URL whose scheme is exactly "http" or "https".
bool isHTTPURL(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view scheme = text.substr(0, colon);
    if (scheme != "http" && scheme != "https") return false;
    // What a URL parser refuses: white space and control characters anywhere.
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
}

} // namespace

std::optional<std::string> CodexMCPApprovalDocument::uncomment(std::string_view line) {
    TOMLQuoteWalk walk;
    for (std::size_t index = 0; index < line.size(); ++index) {
        // A '#' inside quotes is part of the value: `a = "#1" # note` gives `a = "#1"`. The walk
        // has to be fed each character in order, so its call stands first in the condition.
        if (walk.outside(line[index]) && line[index] == '#') return Text::trimmed(line.substr(0, index));
    }
    // A line that ends inside a quote gives none, and parse then refuses the whole document.
    if (walk.open()) return std::nullopt;
    return Text::trimmed(line);
}

std::optional<std::vector<std::string>> CodexMCPApprovalDocument::split(std::string_view text, char on) {
    std::vector<std::string> parts;
    TOMLQuoteWalk walk;
    std::size_t start = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        // Feeding the walk comes first here too; with the operands swapped, the quotes would never
        // reach it and separators inside strings would split.
        if (walk.outside(text[index]) && text[index] == on) {
            parts.push_back(Text::trimmedWhitespace(text.substr(start, index - start)));
            start = index + 1;
        }
    }
    if (walk.open()) return std::nullopt;
    // The last piece is added even when empty, so "a." gives two parts and an empty text gives
    // one. Callers have to deal with the empty part.
    parts.push_back(Text::trimmedWhitespace(text.substr(start)));
    return parts;
}

std::optional<std::string> CodexMCPApprovalDocument::quoted(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    // Three quotes in a row delimit multi-line strings in TOML, which a line-by-line reader cannot
    // follow.
    if (Text::contains(text, "\"\"\"") || Text::contains(text, "'''")) return std::nullopt;
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; })) {
        return std::nullopt;
    }
    const std::string_view inside = text.substr(1, text.size() - 2);
    if (text.front() == '\'' && text.back() == '\'') {
        // A literal string has no escapes, so a further single quote means the text is more than
        // one string, as in 'a', 'b'.
        if (inside.find('\'') != std::string_view::npos) return std::nullopt;
        return std::string(inside);
    }
    if (text.front() == '"' && text.back() == '"') {
        // The JSON parser decodes the escapes of a basic string. Where its escapes and TOML's
        // differ, as with "\/", the outline read at the end of parse decides.
        const std::optional<JSON> decoded = JSONReading::parse(text);
        if (!decoded || !decoded->is_string()) return std::nullopt;
        return decoded->get<std::string>();
    }
    return std::nullopt;
}

std::optional<KeyPath> CodexMCPApprovalDocument::keyPath(std::string_view text) {
    const std::optional<std::vector<std::string>> parts = split(text, '.');
    if (!parts) return std::nullopt;
    KeyPath path;
    for (const std::string& part : *parts) {
        if (isBareKey(part)) {
            path.push_back(part);
            continue;
        }
        std::optional<std::string> segment = quoted(part);
        // An empty segment refuses the path, quoted or not, so "a..b" is no key. A point inside
        // quotes does not split: `a."b.c"` has the two segments a and b.c.
        if (!segment || segment->empty()) return std::nullopt;
        path.push_back(std::move(*segment));
    }
    return path;
}

std::optional<std::size_t> CodexMCPApprovalDocument::unquotedEquals(std::string_view line) {
    // The first '=' with a valid key on its left wins. For `"a=b" = 1` the text before the first
    // '=' ends in an open quote and is no key, so the second one is returned.
    for (std::size_t index = line.find('='); index != std::string_view::npos; index = line.find('=', index + 1)) {
        if (keyPath(line.substr(0, index))) return index;
    }
    return std::nullopt;
}

// Strings, string lists and booleans keep their content, because `supports` looks at it. Numbers
// and mixed arrays become `other`, which says only that the line was understood. None makes parse
// refuse the document.
std::optional<Value> CodexMCPApprovalDocument::value(std::string_view raw) {
    const std::string text = Text::trimmedWhitespace(raw);
    if (std::optional<std::string> string = quoted(text)) return Value::string(std::move(*string));
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        if (std::optional<std::vector<std::string>> items = split(std::string_view(text).substr(1, text.size() - 2), ',')) {
            // Drops the empty part left by a trailing comma or by an empty array. Only one is
            // dropped, so "[1,,]" still has an empty item and is refused.
            if (!items->empty() && items->back().empty()) items->pop_back();
            std::vector<std::string> strings;
            bool allStrings = true;
            for (const std::string& item : *items) {
                // `split` does not count brackets and would cut a nested array at its inner
                // commas. Refusing it here also keeps the recursion to one level.
                if (item.starts_with('[')) return std::nullopt;
                std::optional<Value> element = value(item);
                if (!element) return std::nullopt;
                if (element->kind == Value::Kind::string) {
                    strings.push_back(std::move(element->text));
                } else {
                    allStrings = false;
                }
            }
            return allStrings ? Value::strings(std::move(strings)) : Value::other();
        }
    }
    if (text == "true") return Value::boolean(true);
    if (text == "false") return Value::boolean(false);
    for (std::string_view word : {"inf", "+inf", "-inf", "nan", "+nan", "-nan"}) {
        if (text == word) return Value::other();
    }
    if (isNumber(text)) return Value::other();
    return std::nullopt;
}

bool CodexMCPApprovalDocument::identifier(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return Text::isASCIIAlphanumeric(c) || c == '_'; });
}

std::optional<CodexMCPApprovalDocument> CodexMCPApprovalDocument::parse(std::string_view text) {
    // Lines are split and joined on '\n' alone and later compared whole, so a carriage return
    // refuses the text.
    if (text.size() > maximumBytes || text.find('\r') != std::string_view::npos) return std::nullopt;
    CodexMCPApprovalDocument document;
    document.lines = Text::split(text, '\n', false);
    if (document.lines.size() > maximumLines) return std::nullopt;

    auto& tables = document.tables;
    auto& fields = document.fields;
    // Some key at or above `path`.
    const auto fieldAtOrAbove = [&](const KeyPath& path) {
        // Tries each prefix from the shortest: for a.b.c these are a, a.b and a.b.c. A hit means a
        // value already stands where a table would be needed.
        for (std::size_t length = 1; length <= path.size(); ++length) {
            if (fields.contains(KeyPath(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(length)))) return true;
        }
        return false;
    };
    // Some entry of `map` at or under `path`: the first key not below it, in order.
    const auto atOrUnder = [](const auto& map, const KeyPath& path) {
        // In the map's order a path comes directly before the paths under it, so looking at this
        // one entry is enough.
        const auto found = map.lower_bound(path);
        return found != map.end() && startsWith(found->first, path);
    };

    // Stays empty until the first header, so keys above it are stored as top-level fields.
    KeyPath table;
    for (std::size_t index = 0; index < document.lines.size(); ++index) {
        const std::optional<std::string> content = uncomment(document.lines[index]);
        if (!content) return std::nullopt;
        if (content->empty()) continue;
        if (content->starts_with('[')) {
            if (!content->ends_with(']') || content->starts_with("[[")) return std::nullopt;
            std::optional<KeyPath> path = keyPath(std::string_view(*content).substr(1, content->size() - 2));
            // A header may not repeat, nor lie at or below a value: after a top-level `a = 1`,
            // both [a] and [a.b] are refused.
            if (!path || tables.contains(*path) || fieldAtOrAbove(*path)) return std::nullopt;
            tables[*path] = index;
            table = std::move(*path);
            continue;
        }
        const std::optional<std::size_t> equals = unquotedEquals(*content);
        if (!equals) return std::nullopt;
        const std::optional<KeyPath> key = keyPath(std::string_view(*content).substr(0, *equals));
        // Dotted keys are refused, so the parent of a field is exactly the header above it.
        if (!key || key->size() != 1) return std::nullopt;
        std::optional<Value> fieldValue = value(std::string_view(*content).substr(*equals + 1));
        if (!fieldValue) return std::nullopt;
        const KeyPath full = appending(table, {key->front()});
        // The new field may not meet a table at or under its path, nor a field at, under or above
        // it. With [a.b] declared, `b = 1` under [a] is refused, and so is a repeated key.
        if (atOrUnder(tables, full) || atOrUnder(fields, full) || fieldAtOrAbove(full)) return std::nullopt;
        fields[full] = Field{std::move(*fieldValue), index};
    }
    // The subset is TOML: what toml++ refuses (a date's neighbours, an escape TOML lacks) is refused too.
    std::optional<TOMLOutline> outline = TOMLOutline::read(text);
    if (!outline) return std::nullopt;
    document.outline = std::move(*outline);
    return document;
}

// Answers yes only when the pair names one configured server and one enabled tool with no other
// reading; a missing requirement or a setting of the wrong type answers no. Both names must be
// plain identifiers, which lets the approval edit write them into a header unquoted.
bool CodexMCPApprovalDocument::supports(const std::string& server, const std::string& tool) const {
    if (server == "codex_apps" || !identifier(server) || !identifier(tool)) return false;
    const KeyPath serverPath{"mcp_servers", server};
    // The server needs a header of its own; a tools table below it is not enough.
    if (!tables.contains(serverPath)) return false;

    const auto field = [&](std::initializer_list<std::string> segments) -> const Value* {
        const auto found = fields.find(appending(serverPath, segments));
        return found == fields.end() ? nullptr : &found->second.value;
    };
    const Value* command = field({"command"});
    const Value* url = field({"url"});
    // Exactly one of the two must be present: both or neither refuses the server.
    if ((command != nullptr) == (url != nullptr)) return false;
    if (command && (command->kind != Value::Kind::string || command->text.empty())) return false;
    if (url && (url->kind != Value::Kind::string || url->text.empty() || !isHTTPURL(url->text))) return false;
    // A missing `enabled` passes, while a present one must be the boolean true; the string "true"
    // does not count.
    if (const Value* enabled = field({"enabled"}); enabled && *enabled != Value::boolean(true)) return false;

    const std::string serverName = sanitised(server);
    std::set<std::string> servers;
    const auto noteServer = [&](const KeyPath& path) {
        if (path.size() >= 2 && path[0] == "mcp_servers") servers.insert(path[1]);
    };
    for (const auto& [path, _] : tables) noteServer(path);
    for (const auto& [path, _] : fields) noteServer(path);
    // The server itself is one match, so a second means another spelling reads the same: with
    // my_srv and my-srv both configured the count is 2 and the answer is no.
    if (std::count_if(servers.begin(), servers.end(), [&](const std::string& name) { return sanitised(name) == serverName; }) != 1) {
        return false;
    }
    for (const auto& [path, _] : tables) {
        if (path.size() >= 4 && path[0] == "plugins" && path[2] == "mcp_servers" && sanitised(path[3]) == serverName) return false;
    }

    const Value* enabledTools = field({"enabled_tools"});
    // The tool must be listed here under its exact name, and a missing list refuses it. The
    // disabled list below is compared by sanitised name, so "my-tool" there also rules out
    // my_tool.
    if (!enabledTools || enabledTools->kind != Value::Kind::strings ||
        std::find(enabledTools->items.begin(), enabledTools->items.end(), tool) == enabledTools->items.end()) {
        return false;
    }
    const std::string toolName = sanitised(tool);
    if (const Value* disabled = field({"disabled_tools"})) {
        if (disabled->kind != Value::Kind::strings) return false;
        if (std::any_of(disabled->items.begin(), disabled->items.end(),
                        [&](const std::string& item) { return sanitised(item) == toolName; })) {
            return false;
        }
    }
    // A tool can also be named by its own table header without being in the list, so those names
    // join before counting. The set merges exact repeats, and a count of 1 means that no other
    // spelling reads like this tool.
    std::set<std::string> candidates(enabledTools->items.begin(), enabledTools->items.end());
    const KeyPath toolsPath = appending(serverPath, {"tools"});
    for (const auto& [path, _] : tables) {
        if (path.size() == 4 && startsWith(path, toolsPath)) candidates.insert(path[3]);
    }
    return std::count_if(candidates.begin(), candidates.end(),
                         [&](const std::string& name) { return sanitised(name) == toolName; }) == 1;
}

std::optional<std::pair<std::string, std::string>> CodexMCPApprovalDocument::verifiedTarget(const std::string& forToolName) const {
    constexpr std::string_view prefix = "mcp__";
    if (!forToolName.starts_with(prefix)) return std::nullopt;
    const std::string rest = forToolName.substr(prefix.size());
    std::optional<std::pair<std::string, std::string>> target;
    // Names may contain underscores, so each "__" is tried as the border: "mcp__a__b__c" gives a
    // with b__c, then a__b with c. The search moves on by one character, so "a___b" is tried as a
    // with _b and as a_ with b.
    for (std::size_t at = rest.find("__"); at != std::string::npos; at = rest.find("__", at + 1)) {
        std::string server = rest.substr(0, at);
        std::string tool = rest.substr(at + 2);
        if (!supports(server, tool)) continue;
        // A second supported pair makes the name ambiguous, and none is returned instead of the
        // first match.
        if (target) return std::nullopt;
        target = std::pair{std::move(server), std::move(tool)};
    }
    return target;
}

std::optional<std::string> CodexMCPApprovalDocument::settingApproval(const std::string& server, const std::string& tool) const {
    if (!supports(server, tool)) return std::nullopt;
    const KeyPath toolPath{"mcp_servers", server, "tools", tool};
    const KeyPath approval = appending(toolPath, {"approval_mode"});
    // The edit works on a copy and takes one of three ways: replace the value of an existing
    // approval_mode, add the line under an existing tool table, or append a new block.
    std::vector<std::string> edited = lines;

    if (const auto existing = fields.find(approval); existing != fields.end()) {
        const Value& current = existing->second.value;
        if (current.kind != Value::Kind::string) return std::nullopt;
        // Already approved counts as success, so the text comes back unchanged and not as none.
        if (current.text == "approve") return Text::join(lines, "\n");
        std::string& line = edited[existing->second.line];
        const std::optional<std::size_t> equals = unquotedEquals(line);
        if (!equals) return std::nullopt;
        const std::optional<std::string> written = uncomment(std::string_view(line).substr(*equals + 1));
        if (!written) return std::nullopt;
        // Only the characters of the value are replaced, which keeps the spacing and a trailing
        // comment: `approval_mode = "prompt" # mine` becomes `approval_mode = "approve" # mine`.
        // The search starts after the '=' so that it cannot hit the key.
        const std::size_t at = line.find(*written, *equals + 1);
        if (at == std::string::npos) return std::nullopt;
        line.replace(at, written->size(), "\"approve\"");
    } else if (const auto header = tables.find(toolPath); header != tables.end()) {
        // Directly below the header, the line belongs to this table whatever follows it.
        edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(header->second + 1), std::string(approvalLine));
    } else {
        // A final empty line is taken off, and one is added back only if the text before it does
        // not already end in one, so the block is set off by a blank line. The empty line added
        // last makes the text end in a newline.
        if (!edited.empty() && edited.back().empty()) edited.pop_back();
        if (!edited.empty() && !edited.back().empty()) edited.emplace_back();
        edited.emplace_back(markerComment);
        // The marker, header and approval line must stay adjacent and in this form, because
        // isOwned recognises the block by exactly these three lines.
        edited.push_back("[mcp_servers." + server + ".tools." + tool + "]");
        edited.emplace_back(approvalLine);
        edited.emplace_back();
    }

    std::string text = Text::join(edited, "\n");
    const std::optional<CodexMCPApprovalDocument> after = parse(text);
    // The new text must parse, still support the pair and read back as "approve"; otherwise the
    // edit is given up.
    if (!after || !after->supports(server, tool)) return std::nullopt;
    const auto written = after->fields.find(approval);
    if (written == after->fields.end() || written->second.value != Value::string("approve")) return std::nullopt;
    return text;
}

bool CodexMCPApprovalDocument::isOwned(const KeyPath& path, std::size_t header) const {
    // The block needs a line on each side of its header. This test comes first because `header -
    // 1` would wrap around at 0.
    if (header < 1 || header + 1 >= lines.size()) return false;
    if (lines[header - 1] != markerComment || lines[header + 1] != approvalLine) return false;
    std::string rendered = "[";
    for (std::size_t index = 0; index < path.size(); ++index) rendered += (index ? "." : "") + renderedSegment(path[index]);
    if (lines[header] != rendered + "]") return false;
    const KeyPath approval = appending(path, {"approval_mode"});
    for (const auto& [field, _] : fields) {
        // Another key in the table or below it means the block holds more than the approval line,
        // so it is not owned.
        if (startsWith(field, path) && field != approval) return false;
    }
    return fields.contains(approval);
}

// Returns none both when there is nothing to remove and when the result does not read back as
// expected.
std::optional<std::string> CodexMCPApprovalDocument::removingOwnedOrphans() const {
    std::map<KeyPath, std::size_t> owned;
    for (const auto& [path, header] : tables) {
        if (path.size() == 4 && path[0] == "mcp_servers" && path[2] == "tools" && isOwned(path, header)) owned[path] = header;
    }
    std::set<std::string> servers;
    for (const auto& [path, _] : owned) servers.insert(path[1]);

    std::set<std::size_t> removed;
    std::set<std::string> removedServers;
    for (const std::string& server : servers) {
        const KeyPath prefix{"mcp_servers", server};
        // A server is an orphan when nothing but owned blocks is left of it. Its own
        // [mcp_servers.name] header, or a single other field, keeps all of its blocks.
        bool orphan = true;
        for (const auto& [table, _] : tables) {
            if (startsWith(table, prefix) && !owned.contains(table)) orphan = false;
        }
        for (const auto& [field, _] : fields) {
            if (!startsWith(field, prefix)) continue;
            const bool ownApproval = field.size() == 5 && field[4] == "approval_mode" &&
                                     owned.contains(KeyPath(field.begin(), field.begin() + 4));
            if (!ownApproval) orphan = false;
        }
        if (!orphan) continue;
        removedServers.insert(server);
        for (const auto& [path, header] : owned) {
            // Marker, header and approval line go together; blank lines around them stay. Indexes
            // are collected first and filtered in one pass, since deleting at once would shift the
            // later ones.
            if (path[1] == server) removed.insert({header - 1, header, header + 1});
        }
    }
    if (removed.empty()) return std::nullopt;
    std::vector<std::string> kept;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (!removed.contains(index)) kept.push_back(lines[index]);
    }
    std::string text = Text::join(kept, "\n");
    // What is left reads back as before, less the removed servers.
    TOMLOutline expected = outline;
    for (const std::string& server : removedServers) expected.erase({"mcp_servers", server});
    std::optional<TOMLOutline> after = TOMLOutline::read(text);
    if (!after) return std::nullopt;
    // The servers' table itself holds no value; it goes with its last server.
    expected.entries.erase({"mcp_servers"});
    after->entries.erase({"mcp_servers"});
    if (!after->sameValues(expected)) return std::nullopt;
    return text;
}

} // namespace torvel
