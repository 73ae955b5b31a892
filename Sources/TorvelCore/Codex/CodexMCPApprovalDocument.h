#pragma once

#include "TorvelCore/Support/TOMLOutline.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// Codex's "config.toml" as far as the MCP tool approvals the app appends are concerned: read with
// the TOML reader, edited line by line. A text that is not TOML (or not one line per "\n") gives
// no document, and the caller then leaves the file alone. Every line an edit does not touch keeps
// its bytes, and an edit that would read back with any other value changed is not made.
class CodexMCPApprovalDocument {
public:
    using KeyPath = TOMLOutline::KeyPath;

    static constexpr std::string_view markerComment =
        "# Added by Skerrow when \"Always Allow\" is clicked for a Codex MCP tool.";
    static constexpr std::string_view approvalLine = "approval_mode = \"approve\"";

    static std::optional<CodexMCPApprovalDocument> parse(std::string_view text);

    // The text without the approval blocks the app appended for servers that have nothing else
    // left in the file; none when there is no such block.
    std::optional<std::string> removingOwnedOrphans() const;

private:
    std::vector<std::string> lines;
    TOMLOutline outline;
    std::map<KeyPath, std::size_t> tables;  // the line each table starts on
    std::map<KeyPath, std::size_t> fields;  // the line each value is set on

    bool isOwned(const KeyPath& path, std::size_t header) const;
};

} // namespace torvel
