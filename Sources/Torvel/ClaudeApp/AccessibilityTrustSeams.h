#pragma once

#include <functional>
#include <string>

namespace torvel {

// The Accessibility hint's access to the system's trust in this app.
struct AccessibilityTrustSeams {
    std::function<bool()> isTrusted;
    // Asks for the trust with the system's prompt; whether it is held.
    std::function<bool()> prompt;
    std::function<void(const std::string& url)> openURL;
    bool isSystem = false;

    // This desktop asks no app to be trusted before it reads another's windows: trust is held,
    // there is nothing to prompt for and no settings page to open.
    static AccessibilityTrustSeams system();
};

} // namespace torvel
