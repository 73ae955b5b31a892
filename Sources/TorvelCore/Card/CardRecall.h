#pragma once

#include "TorvelCore/Session/ChatMessage.h"

#include <optional>
#include <vector>

// Which one message a closed card recalls: the latest real message of the side it wants, else the
// latest real message at all. Mechanical transcript noise is never recalled.
namespace torvel::CardRecall {

std::optional<ChatMessage> recalledReply(const std::vector<ChatMessage>& messages);
std::optional<ChatMessage> recalledPrompt(const std::vector<ChatMessage>& messages);

} // namespace torvel::CardRecall
