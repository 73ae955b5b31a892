#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <string>
#include <string_view>
#include <vector>

namespace torvel::PanelPinsStore {

inline constexpr std::string_view workspacesKey = "pinnedWorkspaces";
inline constexpr std::string_view sessionsKey = "pinnedSessions";

// The pins under the key, first pin first. Session pins of the desktop apps' sections and of
// Codex-managed worktrees are left out: those cards can no longer be pinned.
std::vector<std::string> list(std::string_view forKey, const UserDefaults& defaults);

// A new pin goes first; an existing one is removed with every copy of it.
void toggle(const std::string& item, std::string_view forKey, UserDefaults& defaults);

// Moves a pinned group among the visible pinned groups; nothing unless every visible label is pinned.
void moveWorkspace(const std::string& label, long long to, const std::vector<std::string>& among,
                   UserDefaults& defaults);

} // namespace torvel::PanelPinsStore
