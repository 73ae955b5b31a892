#pragma once

#include "HookEvent.h"

#include <functional>
#include <string>

namespace torvel {

// What the store tells the reminder work about a card's hook traffic.
struct Reminders {
    // The user typed a prompt in the card (a "UserPromptSubmit").
    std::function<void(const HookEvent& event, const std::string& sessionId)> noteTypedPrompt;

    // Until reminders exist a typed prompt changes no reminder.
    static Reminders standIn();
};

} // namespace torvel
