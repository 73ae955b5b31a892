#pragma once

#include "TorvelCore/Liveness/CodexTurnEnd.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string_view>

// When the last turn of a desktop-app agent finished, read from its transcript's tail, for agents
// that send no hook when a turn ends. The tail's first line may be cut: it simply does not count.
// Between two lines of the same time the earlier one wins.
namespace torvel::TurnEndReaders {

// Codex rollouts: the last "event_msg" whose payload is "task_complete", "turn_aborted" or
// "turn_failed"; interrupted for the last two.
std::optional<CodexTurnEnd> codexLatestTerminalTurnEnd(std::string_view text);
// Qoder: the last "Stop" or "SessionEnd" progress record, or assistant message with text.
std::optional<TimePoint> qoderLatestTerminalTurnTimestamp(std::string_view text);
// CodeBuddy: the last completed assistant message with text (milliseconds since 1970).
std::optional<TimePoint> codeBuddyLatestTerminalTurnTimestamp(std::string_view text);

} // namespace torvel::TurnEndReaders
