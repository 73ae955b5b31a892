#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The names people see for environments (a Claude configuration folder or a Codex home: "Claude 1",
// "Codex 3", else the folder's last component) and the one order in which environments are listed.
namespace torvel::EnvironmentName {

// The last path component (trailing "/" ignored); ".claude" and ".codex" followed by nothing or
// by a number from 2 up become the product name and the number.
std::string name(std::string_view ofFolder);

// The distinct folders: numbered Claude folders, the other ".claude…" ones, numbered Codex homes,
// the other ".codex…" ones, then the rest; within a group by number, component, whole path.
std::vector<std::string> ordered(const std::vector<std::string>& folders);

// The Claude folder a session's configuration store names: blank is the default folder, "~" and
// "~/…" are expanded, anything else is taken as it stands.
std::optional<std::string> claudeFolder(const std::optional<std::string>& store, std::string_view homeDir);

// The longest known home that holds the rollout (earlier on a tie), without its trailing "/".
// Exact comparison: folder names are case-sensitive here.
std::optional<std::string> codexHome(std::string_view ofRollout, const std::vector<std::string>& knownHomes);

// The name of the environment a session runs in: a Claude session's store (else the folder its
// agent list reports), a Codex session's rollout home; none for other sources.
std::optional<std::string> sessionEnvironment(std::string_view source, const std::optional<std::string>& claudeStore,
                                              const std::optional<std::string>& censusProfile,
                                              const std::optional<std::string>& transcriptPath,
                                              const std::vector<std::string>& knownCodexHomes, std::string_view homeDir);

} // namespace torvel::EnvironmentName
