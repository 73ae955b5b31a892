#pragma once

#include <string>

// The approvals the app keeps in Codex's own files.
namespace torvel::CodexPermissionRules {

// Takes out of "<codexHome>/config.toml" the MCP tool approvals the app appended for servers that
// have nothing else left in the file. Before the change a copy of the old bytes is left beside it
// ("config.toml.skerrow-<UUID>.bak", mode 0600). True when the file was changed.
bool repairOwnedOrphanMCPRules(const std::string& codexHome);

} // namespace torvel::CodexPermissionRules
