#pragma once

#include "TorvelCore/Jump/JumpFailure.h"
#include "TorvelCore/Process/CommandRunner.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The scripted terminals' targets and the runner that turns a script error into the failure the
// user can act on: a missing Automation or Accessibility permission (naming the program that
// refused, which may be System Events rather than the terminal), an unscriptable terminal, or no
// script runner at all. On Linux no script runner is installed, so a run answers that the helper
// is missing; the texts and rules are the same everywhere.
namespace torvel::TerminalAutomation {

enum class Target { terminal, iterm2, ghostty, systemEvents };

std::string_view displayName(Target target);
std::string_view bundleIdentifier(Target target);

// Put before the message of a permission error System Events raised inside a terminal's script,
// so the runner can tell System Events, not the terminal, refused.
inline constexpr std::string_view systemEventsMarker = "SYSTEM_EVENTS_REFUSED:";

inline constexpr std::int64_t automationRefused = -1743;
inline constexpr std::int64_t accessibilityRefused = -25211;
inline constexpr std::int64_t uiElementsUnreachable = -1719;

// Gives every bare "try" block a handler that re-raises the two permission errors, so that a
// block meant to skip odd windows does not swallow a refusal. Blocks with handlers stay as they are.
std::string preservingPermissionErrors(const std::string& script);

// The failure an error number means for a script addressed to `target`. Accessibility is asked
// only for -1719; where it cannot be asked it counts as granted.
JumpFailure failureFor(std::int64_t number, Target target, std::string_view message, bool accessibilityTrusted);

inline constexpr const char* osascriptPath = "/usr/bin/osascript";
// Runs the rewritten script through the system's script runner, within a limit; none when it ran
// clean (exit 0 and no error number in its error output).
std::optional<JumpFailure> runOsaScriptSync(const CommandRunner& runner, const std::string& script, Target target,
                                            bool accessibilityTrusted = true);

} // namespace torvel::TerminalAutomation
