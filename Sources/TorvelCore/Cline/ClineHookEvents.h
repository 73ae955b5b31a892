#pragma once

#include <string_view>

namespace torvel::ClineHookEvents {

// The raw names of Cline's hooks that end a task's round as interrupted: the editor extension's
// "TaskCancel", and the command-line agent's abort and the shutdown it sends for a run stopped by
// the user (Esc, or a cancelled tool) while its terminal stays open.
bool endsRoundInterrupted(std::string_view rawEventName);

} // namespace torvel::ClineHookEvents
