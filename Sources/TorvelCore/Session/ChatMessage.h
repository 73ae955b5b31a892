#pragma once

#include "TorvelCore/Support/UUID.h"

#include <string>
#include <utility>

namespace torvel {

// One line of a session's recent conversation; a list item identified by its `id`, so two
// messages made from the same text stay two items.
struct ChatMessage {
    UUID id = UUID::random();
    bool isUser = false;
    std::string text;

    ChatMessage(bool isUser, std::string text) : isUser(isUser), text(std::move(text)) {}

    bool operator==(const ChatMessage&) const = default;
};

} // namespace torvel
