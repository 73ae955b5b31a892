#pragma once

#include <string>
#include <string_view>

namespace torvel {

// How one language names the keys it asks the user to press, as they read on this platform's
// keyboards and menus ("Strg" in German, "Ctrl" in English). Every sentence and key cap that names
// a key takes the name from here.
struct KeyNames {
    std::string_view control;
    std::string_view alt;
    std::string_view shift;
    std::string_view super;
    std::string_view escape;
    std::string_view space;

    // The names of a language code of `L10n::languageCodes()`; English's for another code.
    static const KeyNames& of(std::string_view language);

    // The text with each of "{ctrl}", "{alt}", "{shift}", "{super}", "{esc}" and "{space}" replaced
    // by its name: the language tables write key names so, and any other braces stay as written.
    std::string spelledOut(std::string_view text) const;
};

} // namespace torvel
