#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Unicode text services over UTF-8 strings. Invalid UTF-8 never throws: a bad byte
// reads as U+FFFD. Upper and title case, numeric types and control characters come from ICU (Text+ICU.cpp);
// everything else works from our own tables (TextTables), so the bridge links no ICU.
namespace torvel::Text {

// Decoding.
std::u32string scalars(std::string_view utf8);
std::string utf8(std::u32string_view scalars);
std::size_t unicodeScalarCount(std::string_view utf8);
bool isValidUTF8(std::string_view bytes);
// The UTF-16 code units of the text, as a JavaScript or Java string holds it: a scalar above
// U+FFFF is a surrogate pair.
std::u16string utf16Units(std::string_view utf8);
// Every byte below 0x80: each byte is a scalar of its own.
bool isASCII(std::string_view text);

// Character classes of the platform's character sets.
bool isWhitespace(char32_t c);            // white space, not line breaks (Zs and tab)
bool isNewline(char32_t c);               // U+000A-U+000D, U+0085, U+2028, U+2029
bool isWhitespaceOrNewline(char32_t c);
bool isLetter(char32_t c);                // general categories L*: letters of any script
bool isNumeric(char32_t c);               // any Unicode numeric type: digits of any script, fractions, ...
bool isControl(char32_t c);               // general categories Cc and Cf: C0/C1 controls, joiners, direction marks
inline bool isASCIIAlphanumeric(char32_t c) {  // 0-9, A-Z and a-z only
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

// Trimming at both ends.
std::string trimmed(std::string_view text);            // white space and line breaks
std::string trimmedWhitespace(std::string_view text);  // white space only; line breaks stay
std::string trimmedSpacesAndTabs(std::string_view text);
bool isBlank(std::string_view text);                   // empty after `trimmed`

// Case mapping, locale-independent.
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);
std::string capitalized(std::string_view text);  // first letter of each word upper case, the rest lower

// Grapheme clusters (user-perceived characters).
std::vector<std::string> graphemes(std::string_view text);
std::size_t graphemeCount(std::string_view text);
std::string graphemePrefix(std::string_view text, std::size_t count);
// A character is numeric when its first scalar is.
bool isNumericCharacter(std::string_view grapheme);
// Non-empty and every character numeric.
bool isAllNumeric(std::string_view text);

// Normalisation form C.
std::string nfc(std::string_view text);

// Splitting and joining on a single byte separator.
std::vector<std::string> split(std::string_view text, char separator, bool omitEmpty);
std::string join(const std::vector<std::string>& pieces, std::string_view separator);
// Every occurrence of `from`, left to right and never inside a replacement; an empty `from`
// changes nothing.
std::string replacingAll(std::string_view text, std::string_view from, std::string_view to);

inline bool contains(std::string_view text, std::string_view needle) {
    return text.find(needle) != std::string_view::npos;
}

} // namespace torvel::Text
