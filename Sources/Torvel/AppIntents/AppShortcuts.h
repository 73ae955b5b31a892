#pragma once

#include <functional>

namespace torvel {

// What the store asks of the App Intents and Shortcuts work: running the user's chosen Shortcut
// when a card newly needs the user.
struct AppShortcuts {
    std::function<void()> observeNeedsYouShortcut;

    // Until Shortcuts can run, a card that needs the user runs none.
    static AppShortcuts standIn();
};

} // namespace torvel
