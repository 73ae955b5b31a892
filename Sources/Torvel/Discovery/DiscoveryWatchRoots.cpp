/*
 * Builds the watch list in two groups: session folders, which need their source enabled, then
 * usage cache folders, which do not. Nothing is kept between calls, so a folder created later
 * appears only when the list is built again.
 */
#include "Torvel/Discovery/DiscoveryWatchRoots.h"

#include "TorvelCore/AccountUsage/Model/UsageRefreshPolicy.h"
#include "TorvelCore/Cline/ClineSession.h"

#include <algorithm>
#include <utility>

namespace torvel::DiscoveryWatchRoots {

std::vector<std::string> discoveryWatchRoots(const std::string& home, const std::string& claudeConfigDir,
                                             const std::string& clineStorageRoot,
                                             const std::vector<std::string>& liveClaudeConfigDirs,
                                             const std::set<std::string>& enabledSources, const Exists& exists) {
    // A source may have several rows, and each folder is tested by itself: with "kimi" enabled and
    // only its second folder present, just that one is listed. Row order becomes result order.
    const std::vector<std::pair<std::string, std::string>> agentFolders{
        {"claude", claudeConfigDir + "/projects"},
        {"codex", home + "/.codex/sessions"},
        {"gemini", home + "/.gemini/tmp"},
        {"qoder", home + "/.qoder/projects"},
        {"codebuddy", home + "/.codebuddy/projects"},
        {"droid", home + "/.factory/sessions"},
        {"cursor", home + "/.cursor/projects"},
        {"copilot", home + "/.copilot/session-state"},
        {"opencode", home + "/.local/share/opencode"},
        {"kimi", home + "/.kimi-code/sessions"},
        {"kimi", home + "/.kimi/sessions"},
        {"cline", clineStorageRoot + "/state"},
        {"cline", clineStorageRoot + "/tasks"},
        {"cline", ClineSession::sessionsFolder(home)},
    };
    std::vector<std::string> roots;
    for (const auto& [source, folder] : agentFolders) {
        if (enabledSources.contains(source) && exists(folder)) roots.push_back(folder);
    }
    std::vector<std::string> usage;
    if (const std::string bridge = home + "/" + std::string(UsageRefreshPolicy::bridgeCacheDirectory); exists(bridge)) usage.push_back(bridge);
    for (const std::string& dir : liveClaudeConfigDirs) {
        const std::string herdr = dir + "/" + std::string(UsageRefreshPolicy::herdrCacheDirectory);
        // The same config folder can be passed twice; the search keeps its cache folder from being
        // listed twice. The search is linear and covers only the usage group.
        if (exists(herdr) && std::find(usage.begin(), usage.end(), herdr) == usage.end()) usage.push_back(herdr);
    }
    roots.insert(roots.end(), usage.begin(), usage.end());
    return roots;
}

} // namespace torvel::DiscoveryWatchRoots
