#pragma once

#include "TorvelCore/Presentation/StyledText.h"

#include <string>
#include <string_view>

// The texts of the conversation well's turns.
namespace torvel::ConversationText {

// Drops directive blocks: a line that starts (after blanks) with "::" and opens a brace, through
// the line that closes it; an unclosed one takes the rest of the text with it.
std::string stripDirectives(std::string_view text);

// Lines trimmed of spaces and tabs, leading blank lines dropped, at most one blank line in a row,
// the whole trimmed.
std::string compactMessageText(std::string_view text);

// An agent's reply as the well shows it: directives stripped, compacted, inline Markdown styled.
StyledText agentTurn(std::string_view text);

// A user's prompt, exactly as typed: no Markdown, no directives read.
StyledText userTurn(std::string_view text);

} // namespace torvel::ConversationText
