#pragma once

#include "TorvelCore/Intents/IntentWording.h"

#include <string>
#include <string_view>

namespace torvel {

// The intents' wording in one of the nine tables' languages: the system's, chosen afresh for each
// answer, not the app's own language setting.
struct IntentStrings final : public IntentWording {
    std::string language = "en";

    explicit IntentStrings(std::string language = "en") : language(std::move(language)) {}

    // From the system's preferred languages now (`QLocale::system().uiLanguages()`).
    static IntentStrings system();
    // In the app's own language, for texts the app itself hands out (the needs-you command's input).
    static IntentStrings app();

    // The key's text in the language, else in English, else the key.
    std::string text(std::string_view key) const override;
    std::string operator[](std::string_view key) const { return text(key); }
};

} // namespace torvel
