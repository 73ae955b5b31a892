#pragma once

#include "TorvelCore/Support/JSON.h"

#include <string_view>

// Tells the turns Claude Code starts on its own (a background task's report, a wake-up, a message
// relayed from another session or agent) from those a person started, and the transcript records
// it writes for itself from those a person typed. What no person said is never a card's prompt.
namespace torvel::MachineStartedTurn {

// The wrapper of a background task's report, which starts a turn of its own when the task ends.
inline constexpr std::string_view backgroundTaskEnvelopePrefix = "<task-notification>";

// The prompt, trimmed, is a background task's report.
bool isTaskNotification(std::string_view prompt);

// The prompt, trimmed, opens with one of the wrappers Claude Code puts around the prompts of the
// turns it starts itself, the task notification among them (a bracketed stamp may stand before it).
bool isMachinePrompt(std::string_view prompt);

// A transcript record Claude Code writes for itself rather than as a message of the conversation:
// a meta record, or the summary that a compaction puts in place of the conversation before it (a
// "user" record that no one typed).
bool isHarnessRecord(const JSON& record);

// A transcript record of a prompt no person wrote: a harness record, or one whose origin names a
// kind other than "human" (a task notification, for one). Records that name no origin (those of
// older releases) are read by their text.
bool isMachineRecord(const JSON& record);

} // namespace torvel::MachineStartedTurn
