// The text services that need ICU's full character data: upper and title case, numeric types,
// general categories.
// The bridge links none of these, so it links no ICU.
#include "TorvelCore/Text/Text.h"

#include "TorvelCore/Text/TextDecoding.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace torvel::Text {

namespace {

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUTF8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

bool isLetter(char32_t c) { return u_isalpha(static_cast<UChar32>(c)) != 0; }

bool isNumeric(char32_t c) {
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isControl(char32_t c) {
    const auto category = u_charType(static_cast<UChar32>(c));
    return category == U_CONTROL_CHAR || category == U_FORMAT_CHAR;
}

std::string uppercased(std::string_view text) { return toUTF8(unicode(text).toUpper(icu::Locale::getRoot())); }

std::string capitalized(std::string_view text) {
    // Words are separated by white space: the first letter of each goes to title case,
    // the rest to lower case.
    std::string out;
    out.reserve(text.size());
    std::string word;
    const auto flushWord = [&] {
        if (word.empty()) return;
        const std::string lower = lowercased(word);
        std::size_t i = 0;
        const char32_t first = TextDecoding::decodeAt(lower, i);
        TextDecoding::append(out, static_cast<char32_t>(u_totitle(static_cast<UChar32>(first))));
        out.append(lower, i, std::string::npos);
        word.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const char32_t c = TextDecoding::decodeAt(text, i);
        if (isWhitespaceOrNewline(c)) {
            flushWord();
            out.append(text.substr(at, i - at));
        } else {
            word.append(text.substr(at, i - at));
        }
    }
    flushWord();
    return out;
}

bool isNumericCharacter(std::string_view grapheme) {
    if (grapheme.empty()) return false;
    std::size_t i = 0;
    return isNumeric(TextDecoding::decodeAt(grapheme, i));
}

bool isAllNumeric(std::string_view text) {
    const auto characters = graphemes(text);
    if (characters.empty()) return false;
    for (const auto& c : characters) {
        if (!isNumericCharacter(c)) return false;
    }
    return true;
}

} // namespace torvel::Text
