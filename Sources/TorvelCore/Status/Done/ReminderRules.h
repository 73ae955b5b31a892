#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <string_view>

// The store's reminder decisions that need nothing but their inputs.
namespace torvel::ReminderRules {

// Seconds since 1970 rounded towards positive infinity; a whole second stays.
TimePoint roundedUpToSecond(TimePoint dueAt);

// Whether a child card folded into `parent` hands its reminder over. A rung reminder outranks one
// that has not rung; between two of a kind the earlier due time wins, and on a tie the parent
// keeps its own. A child without a due time hands nothing.
bool handsOver(const SessionSnapshot& child, const SessionSnapshot& parent);

// The prompt of a "UserPromptSubmit" was typed by the user: it is not one the agent started a
// turn with itself, such as a background task's report.
bool isTypedPrompt(const HookEvent& event);

// The wording key of the line under a card whose reminder rang ("remind_row" or
// "remind_row_late"); none unless both times are present.
std::optional<std::string_view> rungLineKey(const SessionSnapshot& session);

} // namespace torvel::ReminderRules
