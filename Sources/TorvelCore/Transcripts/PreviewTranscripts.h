#pragma once

#include "TorvelCore/Session/ChatMessage.h"
#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Conversation previews of the agents whose transcripts follow Claude Code's lead with rules of
// their own: Factory (the model in a settings file beside the transcript) and CodeBuddy.
namespace torvel::PreviewTranscripts {

using Conversation = std::pair<std::optional<std::string>, std::vector<ChatMessage>>;

// The first non-empty text of a message's content: the text itself, or the first element of a
// list that carries one (its own or its output's). Never trimmed.
std::optional<std::string> extractTextContent(const JSON* content);
Conversation readRecentFromFactoryTranscript(const std::string& path);
// One 256 KiB tail; the first model named in it wins.
Conversation readRecentFromCodeBuddyTranscript(const std::string& path);

} // namespace torvel::PreviewTranscripts
