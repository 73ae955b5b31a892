#include "Torvel/L10n/LocalizedCase.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace torvel::LocalizedCase {

std::string uppercased(std::string_view text, std::string_view language) {
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // ICU reads "_" between the parts of a locale name; identifiers here use "-".
    std::string name(language);
    for (char& c : name) {
        if (c == '-') c = '_';
    }
    unicode.toUpper(icu::Locale(name.c_str()));
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

} // namespace torvel::LocalizedCase
