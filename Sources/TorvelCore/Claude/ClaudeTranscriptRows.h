#pragma once

#include "TorvelCore/Session/ChatMessage.h"
#include "TorvelCore/Transcripts/RegularFileReader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The conversation preview of a Claude Code transcript (Qoder's and Factory's share its rows):
// the last model named and the last ten chat messages, oldest first.
namespace torvel::ClaudeTranscriptRows {

inline constexpr std::size_t recentMessageCount = 10;
inline constexpr std::size_t firstWindowBytes = 262'144;
inline constexpr std::size_t largestWindowBytes = 2'097'152;

using Conversation = std::pair<std::optional<std::string>, std::vector<ChatMessage>>;

Conversation parseTranscriptTailRows(std::string_view text);
// Reads a growing tail (256 KiB, 1 MiB, 2 MiB) until ten messages are found or the file is covered.
Conversation readRecentFromTranscript(const std::string& path);
// The model of the first of the same growing tails that names one.
std::optional<std::string> readModelFromTail(const RegularFileReader& file);

} // namespace torvel::ClaudeTranscriptRows
