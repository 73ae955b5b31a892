/*
 * Picks a row of key names by language code and writes those names into text that carries tokens
 * such as "{ctrl}". The rows are static constants, so a reference from the lookup stays valid for
 * the whole run.
 */
#include "Torvel/HotKeys/KeyNames.h"

#include "TorvelCore/Text/Text.h"

#include <array>
#include <utility>

namespace torvel {

namespace {

constexpr std::array<std::pair<std::string_view, KeyNames>, 9> languages{{
    {"en", {"Ctrl", "Alt", "Shift", "Super", "Esc", "Space"}},
    {"zh", {"Ctrl", "Alt", "Shift", "Super", "Esc", "空格"}},
    {"zh-Hant", {"Ctrl", "Alt", "Shift", "Super", "Esc", "空白鍵"}},
    {"de", {"Strg", "Alt", "Umschalt", "Super", "Esc", "Leertaste"}},
    {"ja", {"Ctrl", "Alt", "Shift", "Super", "Esc", "スペース"}},
    {"ko", {"Ctrl", "Alt", "Shift", "Super", "Esc", "스페이스"}},
    {"tr", {"Ctrl", "Alt", "Shift", "Super", "Esc", "Boşluk"}},
    {"es", {"Ctrl", "Alt", "Mayús", "Super", "Esc", "Espacio"}},
    {"fr", {"Ctrl", "Alt", "Maj", "Super", "Échap", "Espace"}},
}};

} // namespace

const KeyNames& KeyNames::of(std::string_view language) {
    for (const auto& [code, names] : languages) {
        if (code == language) return names;
    }
    // The fallback is whichever row comes first, so "en" must stay on top. Codes are compared
    // whole: "de-AT" gets English, not German.
    return languages.front().second;
}

std::string KeyNames::spelledOut(std::string_view text) const {
    std::string out(text);
    for (const auto& [token, name] : {std::pair{"{ctrl}", control}, std::pair{"{alt}", alt}, std::pair{"{shift}", shift},
                                      std::pair{"{super}", super}, std::pair{"{esc}", escape}, std::pair{"{space}", space}}) {
        // In the German row "{ctrl}+{space}" becomes "Strg+Leertaste".
        if (out.find(token) != std::string::npos) out = Text::replacingAll(out, token, name);
    }
    return out;
}

} // namespace torvel
