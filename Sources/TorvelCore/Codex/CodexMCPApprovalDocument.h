#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// A cautious line reader of Codex's "config.toml" for the MCP tool approvals the app appends. It
// understands a small part of TOML (one-line table headers and one-line key/value pairs with a
// single key); a text outside it gives no document, and the caller then leaves the file alone.
// Every line an edit does not touch keeps its bytes.
class CodexMCPApprovalDocument {
public:
    using KeyPath = std::vector<std::string>;

    enum class ValueKind { string, strings, boolean, other };

    static constexpr std::string_view markerComment =
        "# Added by Skerrow when \"Always Allow\" is clicked for a Codex MCP tool.";
    static constexpr std::string_view approvalLine = "approval_mode = \"approve\"";

    static std::optional<CodexMCPApprovalDocument> parse(std::string_view text);

    // The text without the approval blocks the app appended for servers that have nothing else
    // left in the file; none when there is no such block.
    std::optional<std::string> removingOwnedOrphans() const;

private:
    struct Field {
        ValueKind kind;
        std::size_t line;
    };

    std::vector<std::string> lines;
    std::map<KeyPath, std::size_t> tables;
    std::map<KeyPath, Field> fields;

    bool isOwned(const KeyPath& path, std::size_t header) const;
};

} // namespace torvel
