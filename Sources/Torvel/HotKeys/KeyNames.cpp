#include "Torvel/HotKeys/KeyNames.h"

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
    return languages.front().second;
}

std::string KeyNames::spelledOut(std::string_view text) const {
    const std::array<std::pair<std::string_view, std::string_view>, 6> tokens{{
        {"{ctrl}", control}, {"{alt}", alt}, {"{shift}", shift}, {"{super}", super}, {"{esc}", escape}, {"{space}", space},
    }};
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        bool replaced = false;
        if (text.front() == '{') {
            for (const auto& [token, name] : tokens) {
                if (!text.starts_with(token)) continue;
                out += name;
                text.remove_prefix(token.size());
                replaced = true;
                break;
            }
        }
        if (replaced) continue;
        out += text.front();
        text.remove_prefix(1);
    }
    return out;
}

} // namespace torvel
