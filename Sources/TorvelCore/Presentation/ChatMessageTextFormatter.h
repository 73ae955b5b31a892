#pragma once

#include "TorvelCore/Session/ChatMessage.h"
#include "TorvelCore/Presentation/StyledText.h"

#include <cstddef>
#include <string>
#include <string_view>

// Styled text of a session's recent chat messages: the user's text exactly as typed, the agent's
// with inline Markdown (emphasis, strong, inline code, links, backslash escapes) and its fenced
// code blocks verbatim. Only inline syntax is read; every space and line break stays as written,
// and markers that close nothing stay in the text as typed.
namespace torvel::ChatMessageTextFormatter {

StyledText displayText(const ChatMessage& message);

// One unstyled run; no run at all for the empty text.
StyledText literalText(std::string_view text);

// Through a process-wide cache of at most 128 texts, emptied whole when it would grow past that.
StyledText inlineMarkdown(const std::string& text);

// How many texts the cache holds now.
std::size_t markdownCacheCount();

} // namespace torvel::ChatMessageTextFormatter
