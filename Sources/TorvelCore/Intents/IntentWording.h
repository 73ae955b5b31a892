#pragma once

#include <string>
#include <string_view>

namespace torvel {

// The texts the intents speak, by key, in the language chosen for them; the app's `IntentStrings`
// reads them from its localisation tables.
class IntentWording {
public:
    virtual ~IntentWording() = default;
    virtual std::string text(std::string_view key) const = 0;
};

} // namespace torvel
