#pragma once

#include "TorvelCore/Support/JSON.h"

#include <string_view>

// Tells mechanical transcript lines (tool markers, interruption notices, injected texts)
// from real conversation.
namespace torvel::TranscriptNoise {

bool isMechanical(std::string_view line);

// A record Claude Code writes for itself rather than as a message of the conversation: a meta
// record, or the summary that a compaction puts in place of the conversation before it (a
// "user" record that no one typed).
bool isHarnessRecord(const JSON& record);

} // namespace torvel::TranscriptNoise
