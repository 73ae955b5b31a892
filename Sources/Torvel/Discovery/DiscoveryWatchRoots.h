#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace torvel::DiscoveryWatchRoots {

using Exists = std::function<bool(const std::string& folder)>;

// The folders whose changes ask for a scan: each enabled agent's session folder that exists, in
// finder order; then the usage cache folders, whose changes ask for a usage refresh instead.
std::vector<std::string> discoveryWatchRoots(const std::string& home, const std::string& claudeConfigDir,
                                             const std::string& clineStorageRoot,
                                             const std::vector<std::string>& liveClaudeConfigDirs,
                                             const std::set<std::string>& enabledSources, const Exists& exists);

} // namespace torvel::DiscoveryWatchRoots
