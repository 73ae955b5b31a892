/*
 * Builds the list of Codex homes and the comparable form of each path. Folder names found in the
 * home folder are filtered into discovered homes, which are then merged with the default,
 * environment and live ones. Paths pass through the shared Claude path helpers, so that different
 * spellings can be matched as plain strings.
 */
#include "TorvelCore/AccountUsage/Codex/CodexHomes.h"

#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"

#include <algorithm>

namespace torvel::CodexHomes {

namespace {

constexpr std::string_view homeVariable = "CODEX_HOME";
constexpr std::string_view defaultName = ".codex";

bool isCodexHomeName(std::string_view name) {
    if (!name.starts_with(defaultName)) return false;
    const std::string_view digits = name.substr(defaultName.size());
    // An empty rest passes too, so ".codex" and ".codex2" are accepted while ".codex-old" is not.
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string defaultHome(std::string_view homeDir) {
    return ClaudeConfigPaths::canonical(std::string(homeDir) + "/" + std::string(defaultName));
}

} // namespace

std::vector<std::string> discover(std::string_view homeDir, const std::vector<std::string>& homeEntries,
                                  const DirectoryExists& directoryExists) {
    std::vector<std::string> homes;
    for (const std::string& name : homeEntries) {
        if (!isCodexHomeName(name)) continue;
        std::string home = ClaudeConfigPaths::canonical(std::string(homeDir) + "/" + name);
        if (directoryExists(home + "/sessions")) homes.push_back(std::move(home));
    }
    // Sorting makes the result independent of the order in which the entries were listed.
    std::sort(homes.begin(), homes.end());
    return homes;
}

std::vector<std::string> ordered(const Environment& environment, std::string_view homeDir,
                                 const std::vector<std::string>& live, const std::vector<std::string>& discovered) {
    // The default is put in before anything else, so a later duplicate of it is dropped and it
    // keeps the first place.
    std::vector<std::string> homes{defaultHome(homeDir)};
    const auto add = [&](std::string_view raw) {
        std::optional<std::string> home = ClaudeConfigPaths::normalized(raw, homeDir);
        // A path that cannot be normalised is left out. The first occurrence wins, so a home that
        // is both live and discovered keeps its live position.
        if (home && std::find(homes.begin(), homes.end(), *home) == homes.end()) homes.push_back(std::move(*home));
    };
    if (const auto set = environment.find(std::string(homeVariable)); set != environment.end()) add(set->second);
    for (const std::string& home : live) add(home);
    for (const std::string& home : discovered) add(home);
    return homes;
}

std::string homeOf(const Environment& environment, std::string_view homeDir) {
    // The value is returned just as it was set, even if empty; pass it through `key` before
    // comparing it with other homes.
    if (const auto set = environment.find(std::string(homeVariable)); set != environment.end()) return set->second;
    return std::string(homeDir) + "/" + std::string(defaultName);
}

std::string key(std::string_view home, std::string_view homeDir) {
    // The fallback means a caller gets a key even for a path that `normalized` refuses.
    if (std::optional<std::string> normalized = ClaudeConfigPaths::normalized(home, homeDir)) return *normalized;
    return ClaudeConfigPaths::canonical(home);
}

} // namespace torvel::CodexHomes
