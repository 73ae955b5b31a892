#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvel {

struct SessionSnapshot;

// The keys creature seats and rules go by. Used from the main thread only: the project memo is a
// plain process-wide table.
namespace CreatureProjectKeys {

// The session's folder, else the first of its Cowork folders that gives a key.
std::optional<std::string> creatureProjectKey(const SessionSnapshot& session);
// The herdr pane the session's terminal carried; none for a session the Claude desktop app hosts,
// which has no pane of its own.
std::optional<std::string> creaturePaneKey(const SessionSnapshot& session, bool claudeDesktopHosted);
// An absolute, standardised folder, a Claude Code worktree cut back to its repository; none for a
// relative path, the home folder or an agent's metadata folder in it. Remembered per raw text, at
// most 256 at a time.
std::optional<std::string> normalizedProjectPath(std::optional<std::string_view> path);
// The same rule without the memo, for a folder the user chose.
std::optional<std::string> normalizedProjectPathUncached(std::string_view path);

} // namespace CreatureProjectKeys

} // namespace torvel
