#pragma once

#include <string_view>

// Tells mechanical transcript lines (tool markers, interruption notices, injected texts)
// from real conversation.
namespace torvel::TranscriptNoise {

bool isMechanical(std::string_view line);

} // namespace torvel::TranscriptNoise
