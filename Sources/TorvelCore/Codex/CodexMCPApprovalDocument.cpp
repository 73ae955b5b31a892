#include "TorvelCore/Codex/CodexMCPApprovalDocument.h"

#include "TorvelCore/Codex/CodexConfigFile.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <set>

namespace torvel {

namespace {

using KeyPath = CodexMCPApprovalDocument::KeyPath;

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
    std::optional<TOMLOutline> outline = TOMLOutline::read(text);
    if (!outline) return std::nullopt;
    CodexMCPApprovalDocument document;
    document.lines = Text::split(text, '\n', false);
    if (document.lines.size() > maximumLines) return std::nullopt;
    for (const auto& [path, entry] : outline->entries) {
        if (entry.kind != TOMLOutline::Kind::table) {
            document.fields[path] = entry.line;
        } else if (entry.line < document.lines.size() && CodexConfigFile::tomlTableSegments(document.lines[entry.line]) == path) {
            // Only a table with a header of its own; the tables a longer header implies are not.
            document.tables[path] = entry.line;
        }
    }
    document.outline = std::move(*outline);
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
    std::set<std::string> removedServers;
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
        removedServers.insert(server);
        for (const auto& [path, header] : owned) {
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
