#include "TorvelCore/Codex/CodexMCPApprovalDocument.h"

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <regex>
#include <set>

namespace torvel {

namespace {

using KeyPath = CodexMCPApprovalDocument::KeyPath;
using ValueKind = CodexMCPApprovalDocument::ValueKind;

constexpr std::size_t maximumBytes = 1024 * 1024;
constexpr std::size_t maximumLines = 4096;

bool startsWith(const KeyPath& path, const KeyPath& prefix) {
    return prefix.size() <= path.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

bool isBareKey(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Walks `text` honouring quotes; `atSeparator` is asked about every character outside them.
// False when a quote stays open.
template <typename Visit>
bool walkOutsideQuotes(std::string_view text, Visit&& atSeparator) {
    char quote = 0;
    bool escaped = false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char c = text[index];
        if (quote) {
            if (escaped) escaped = false;
            else if (quote == '"' && c == '\\') escaped = true;
            else if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if (atSeparator(index, c)) return true;
    }
    return quote == 0;
}

// The line without its comment, trimmed; none when a quote stays open.
std::optional<std::string> uncomment(std::string_view line) {
    std::optional<std::size_t> hash;
    if (!walkOutsideQuotes(line, [&](std::size_t index, char c) {
            if (c != '#') return false;
            hash = index;
            return true;
        })) {
        return std::nullopt;
    }
    return Text::trimmed(hash ? line.substr(0, *hash) : line);
}

std::optional<std::vector<std::string>> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    if (!walkOutsideQuotes(text, [&](std::size_t index, char c) {
            if (c == separator) {
                parts.push_back(Text::trimmedSpacesAndTabs(text.substr(start, index - start)));
                start = index + 1;
            }
            return false;
        })) {
        return std::nullopt;
    }
    parts.push_back(Text::trimmedSpacesAndTabs(text.substr(start)));
    return parts;
}

std::optional<std::string> quotedString(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    if (text.find("\"\"\"") != std::string_view::npos || text.find("'''") != std::string_view::npos) return std::nullopt;
    for (unsigned char c : text) {
        if (c < 0x20 && c != '\t') return std::nullopt;
    }
    if (text.front() == '\'' && text.back() == '\'') {
        const std::string_view inside = text.substr(1, text.size() - 2);
        if (inside.find('\'') != std::string_view::npos) return std::nullopt;
        return std::string(inside);
    }
    if (text.front() == '"' && text.back() == '"') {
        const JSON value = JSON::parse(text, nullptr, false);
        if (value.is_discarded() || !value.is_string()) return std::nullopt;
        return value.get<std::string>();
    }
    return std::nullopt;
}

std::optional<KeyPath> keyPath(std::string_view text) {
    const std::optional<std::vector<std::string>> parts = split(text, '.');
    if (!parts) return std::nullopt;
    KeyPath path;
    for (const std::string& part : *parts) {
        if (isBareKey(part)) {
            path.push_back(part);
            continue;
        }
        const std::optional<std::string> segment = quotedString(part);
        if (!segment || segment->empty()) return std::nullopt;
        path.push_back(*segment);
    }
    return path;
}

std::optional<std::size_t> unquotedEquals(std::string_view line) {
    for (std::size_t index = line.find('='); index != std::string_view::npos; index = line.find('=', index + 1)) {
        if (keyPath(line.substr(0, index))) return index;
    }
    return std::nullopt;
}

std::optional<ValueKind> value(std::string_view raw) {
    const std::string text = Text::trimmedSpacesAndTabs(raw);
    if (quotedString(text)) return ValueKind::string;
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        if (std::optional<std::vector<std::string>> items = split(std::string_view(text).substr(1, text.size() - 2), ',')) {
            if (!items->empty() && items->back().empty()) items->pop_back();
            bool allStrings = true;
            for (const std::string& item : *items) {
                if (item.starts_with("[")) return std::nullopt;
                const std::optional<ValueKind> kind = value(item);
                if (!kind) return std::nullopt;
                allStrings = allStrings && *kind == ValueKind::string;
            }
            return allStrings ? ValueKind::strings : ValueKind::other;
        }
    }
    if (text == "true" || text == "false") return ValueKind::boolean;
    for (const char* word : {"inf", "+inf", "-inf", "nan", "+nan", "-nan"}) {
        if (text == word) return ValueKind::other;
    }
    static const std::regex number(R"(^[+-]?(0|[1-9](?:_?[0-9])*)(?:\.[0-9](?:_?[0-9])*)?(?:[eE][+-]?[0-9](?:_?[0-9])*)?$)");
    if (std::regex_match(text, number)) return ValueKind::other;
    return std::nullopt;
}

std::string renderedSegment(const std::string& segment) {
    if (isBareKey(segment)) return segment;
    std::string escaped = "\"";
    for (char c : segment) {
        if (c == '\\' || c == '"') escaped += '\\';
        escaped += c;
    }
    return escaped + "\"";
}

} // namespace

std::optional<CodexMCPApprovalDocument> CodexMCPApprovalDocument::parse(std::string_view text) {
    if (text.size() > maximumBytes || text.find('\r') != std::string_view::npos) return std::nullopt;
    CodexMCPApprovalDocument document;
    document.lines = Text::split(text, '\n', false);
    if (document.lines.size() > maximumLines) return std::nullopt;
    KeyPath current;
    for (std::size_t index = 0; index < document.lines.size(); ++index) {
        const std::optional<std::string> content = uncomment(document.lines[index]);
        if (!content) return std::nullopt;
        if (content->empty()) continue;
        if (content->starts_with("[")) {
            if (!content->ends_with("]") || content->starts_with("[[")) return std::nullopt;
            const std::optional<KeyPath> path = keyPath(std::string_view(*content).substr(1, content->size() - 2));
            if (!path || document.tables.contains(*path)) return std::nullopt;
            for (const auto& [field, _] : document.fields) {
                if (startsWith(*path, field)) return std::nullopt;
            }
            document.tables[*path] = index;
            current = *path;
            continue;
        }
        const std::optional<std::size_t> equals = unquotedEquals(*content);
        if (!equals) return std::nullopt;
        const std::optional<KeyPath> key = keyPath(std::string_view(*content).substr(0, *equals));
        if (!key || key->size() != 1) return std::nullopt;
        const std::optional<ValueKind> kind = value(std::string_view(*content).substr(*equals + 1));
        if (!kind) return std::nullopt;
        KeyPath full = current;
        full.push_back(key->front());
        for (const auto& [table, _] : document.tables) {
            if (startsWith(table, full)) return std::nullopt;
        }
        for (const auto& [field, _] : document.fields) {
            if (startsWith(field, full) || startsWith(full, field)) return std::nullopt;
        }
        document.fields[full] = Field{*kind, index};
    }
    return document;
}

bool CodexMCPApprovalDocument::isOwned(const KeyPath& path, std::size_t header) const {
    if (header < 1 || header + 1 >= lines.size()) return false;
    if (lines[header - 1] != markerComment || lines[header + 1] != approvalLine) return false;
    std::string rendered = "[";
    for (std::size_t index = 0; index < path.size(); ++index) rendered += (index ? "." : "") + renderedSegment(path[index]);
    if (lines[header] != rendered + "]") return false;
    KeyPath approval = path;
    approval.push_back("approval_mode");
    for (const auto& [field, _] : fields) {
        if (startsWith(field, path) && field != approval) return false;
    }
    return fields.contains(approval);
}

std::optional<std::string> CodexMCPApprovalDocument::removingOwnedOrphans() const {
    std::map<KeyPath, std::size_t> owned;
    for (const auto& [path, header] : tables) {
        if (path.size() == 4 && path[0] == "mcp_servers" && path[2] == "tools" && isOwned(path, header)) owned[path] = header;
    }
    std::set<std::string> servers;
    for (const auto& [path, _] : owned) servers.insert(path[1]);

    std::set<std::size_t> removed;
    for (const std::string& server : servers) {
        const KeyPath prefix{"mcp_servers", server};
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
        for (const auto& [path, header] : owned) {
            if (path[1] == server) removed.insert({header - 1, header, header + 1});
        }
    }
    if (removed.empty()) return std::nullopt;
    std::vector<std::string> kept;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (!removed.contains(index)) kept.push_back(lines[index]);
    }
    return Text::join(kept, "\n");
}

} // namespace torvel
