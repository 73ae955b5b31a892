#pragma once

#include "TorvelCore/Support/TOML/TOMLOutline.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torvel {

// Codex's "config.toml" as far as the MCP tool approvals the app writes are concerned: a small
// subset of TOML read line by line (one-line headers and key/value pairs with a single key), and
// TOML as toml++ reads it besides. A text outside the subset gives no document, and the caller
// then leaves the file alone. Every line an edit does not touch keeps its bytes, and an edit is
// given only when its text reads back with the approval in place.
class CodexMCPApprovalDocument {
public:
    using KeyPath = TOMLOutline::KeyPath;

    struct Value {
        enum class Kind { string, strings, boolean, other };
        Kind kind = Kind::other;
        std::string text;                // `string`
        std::vector<std::string> items;  // `strings`
        bool flag = false;               // `boolean`

        static Value string(std::string text) { return {Kind::string, std::move(text), {}, false}; }
        static Value strings(std::vector<std::string> items) { return {Kind::strings, {}, std::move(items), false}; }
        static Value boolean(bool flag) { return {Kind::boolean, {}, {}, flag}; }
        static Value other() { return {}; }

        bool operator==(const Value&) const = default;
    };

    struct Field {
        Value value;
        std::size_t line = 0;

        bool operator==(const Field&) const = default;
    };

    static constexpr std::string_view markerComment =
        "# Added by Skerrow when \"Always Allow\" is clicked for a Codex MCP tool.";
    static constexpr std::string_view approvalLine = "approval_mode = \"approve\"";

    // None for a text outside the subset: over 1 MiB, a carriage return, more than 4,096 lines,
    // dotted keys, inline tables, arrays of tables, values spread over lines, dates, integers with
    // a base prefix, escapes JSON does not know, or anything defined twice or over another thing.
    static std::optional<CodexMCPApprovalDocument> parse(std::string_view text);

    // The document can carry an approval for the tool without ambiguity: the server has a table
    // of its own with one command or http(s) url, is on, lists the tool in `enabled_tools`, and no
    // other server or tool has a name Codex would read the same.
    bool supports(const std::string& server, const std::string& tool) const;
    // ("docs", "search") for "mcp__docs__search": the one split of the name that is supported.
    std::optional<std::pair<std::string, std::string>> verifiedTarget(const std::string& forToolName) const;
    // The whole text with `approval_mode = "approve"` for the tool; the text itself when it is
    // there already; none when the approval cannot be written safely.
    std::optional<std::string> settingApproval(const std::string& server, const std::string& tool) const;
    // The text without the approval blocks the app appended for servers that have nothing else
    // left in the file; none when there is no such block.
    std::optional<std::string> removingOwnedOrphans() const;

    // The line without its comment, trimmed; none when a quote stays open.
    static std::optional<std::string> uncomment(std::string_view line);
    // The parts at `on` outside quotes, each trimmed of spaces and tabs; none when a quote stays open.
    static std::optional<std::vector<std::string>> split(std::string_view text, char on);
    // The string a one-line basic or literal string denotes.
    static std::optional<std::string> quoted(std::string_view text);
    static std::optional<KeyPath> keyPath(std::string_view text);
    // Where the "=" ending a key/value line's key stands.
    static std::optional<std::size_t> unquotedEquals(std::string_view line);
    static std::optional<Value> value(std::string_view text);
    // Only ASCII letters, digits and "_": a name Codex takes as written.
    static bool identifier(std::string_view name);

private:
    std::vector<std::string> lines;
    TOMLOutline outline;
    std::map<KeyPath, std::size_t> tables;  // the header line of each table written out
    std::map<KeyPath, Field> fields;

    bool isOwned(const KeyPath& path, std::size_t header) const;
};

} // namespace torvel
