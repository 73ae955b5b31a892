#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <string>

namespace torvel {

// What the store tells the reminder work: a card's hook traffic and every change of the cards.
struct Reminders {
    // The user typed a prompt in the card (a "UserPromptSubmit").
    std::function<void(const HookEvent& event, const std::string& sessionId)> noteTypedPrompt;
    // Keeps the reminder and follow-up tasks in step with the cards.
    std::function<void(TimePoint now)> observeReminders;

    // Until reminders exist a typed prompt changes no reminder and no reminder task runs.
    static Reminders standIn();
};

} // namespace torvel
