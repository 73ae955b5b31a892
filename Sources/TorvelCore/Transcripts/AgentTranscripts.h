#pragma once

#include "TorvelCore/Session/ChatMessage.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/JSON.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel::AgentTranscripts {

// The window of a transcript's end that the preview readers read.
inline constexpr std::size_t tailWindowBytes = 262'144;

// The text of a message's content value: a non-empty text, or the first non-empty "text" (or
// "output"."text") of a list of objects. Never trimmed. Every preview reader's one rule.
std::optional<std::string> extractTextContent(const JSON* content);

// The JSON objects of the text's lines, in order; empty lines and lines that are no JSON object
// (the cut first line of a tail among them) are skipped.
std::vector<JSON> objectLines(std::string_view text);

// The bytes as text when they are UTF-8 throughout; a reader gives its empty result otherwise.
std::optional<std::string_view> utf8Text(const Bytes& bytes);

// The object lines of the transcript's last `tailWindowBytes`; none when the file cannot be read
// or its tail is not UTF-8 throughout.
std::vector<JSON> tailObjectLines(const std::string& path);

// The file's last `maxBytes` bytes as text; none when it cannot be read or they are not UTF-8
// (a character the window cuts is left out).
std::optional<std::string> readTranscriptTail(const std::string& path, std::uint64_t maxBytes);

// Adds a message, keeping only the most recent ones a card shows.
void appendRecent(std::vector<ChatMessage>& messages, bool isUser, std::string text);

} // namespace torvel::AgentTranscripts
