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

Conversation readRecentFromFactoryTranscript(const std::string& path);
// One 256 KiB tail; the first model named in it wins.
Conversation readRecentFromCodeBuddyTranscript(const std::string& path);

} // namespace torvel::PreviewTranscripts
