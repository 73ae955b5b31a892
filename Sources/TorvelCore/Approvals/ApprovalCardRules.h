#pragma once

#include "TorvelCore/Approvals/ApprovalKey.h"
#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// What the approval card shows of one permission request; the request itself is decided elsewhere.
namespace ApprovalCardRules {

// "b.txt" of "a/b.txt"; a trailing slash is not a component.
std::string lastPathComponent(const std::string& path);

// The MCP server of an MCP tool: "server_name" when it is text.
std::optional<std::string> serverName(const std::optional<JSON>& toolInput);

// The one-line subject: a file's last path component for any tool, Bash's non-empty description,
// or Grep's and Glob's pattern. Tool names compare exactly.
std::optional<std::string> askHeadline(std::string_view tool, const std::optional<JSON>& toolInput);

// The well repeats Bash's description unless the headline already shows it.
bool wellShowsDescription(std::string_view tool, const std::optional<std::string>& askHeadline);

// "1/3", only when more than one request waits.
std::optional<std::string> queueTag(int queuePosition, int queueTotal);

// The hot-key hints each key shows; none where the switch hides it.
struct KeyHints {
    std::optional<std::string> deny;
    std::optional<std::string> allowOnce;
    std::optional<std::string> always;
};

// Left to right: Deny, Dismiss, Allow once, and Always only when the agent offers persistence.
std::vector<ApprovalKey> keyRow(bool allowsPersistentApproval, const KeyHints& hints);

} // namespace ApprovalCardRules

} // namespace torvel
