/*
 * Text operations on UTF-8 strings, built on one tolerant decoder that turns malformed bytes into
 * U+FFFD and goes on. Trimming, counting, validation and blank tests walk the bytes through it
 * directly. Non-ASCII case mapping, upper-casing and normalisation go through ICU's UTF-16
 * strings, with the root locale for case, so results don't depend on the user's language. Grapheme
 * functions all build on one splitter, which repairs malformed text before ICU sees it.
 */
#include "TorvelCore/Support/Text.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>

#include <memory>

namespace torvel::Text {

namespace {

// Decodes one scalar at `i`, advancing it; malformed input yields U+FFFD and one byte.
char32_t decodeAt(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    // The smallest scalar that needs this length; a smaller value is an overlong form. C0 80
    // decodes to 0, below 0x80, and is refused.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text. Checking here keeps the loop below from reading
    // past the view.
    if (i + length > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        // Only the lead byte is consumed, so the byte that broke the sequence is decoded afresh:
        // C3 41 gives U+FFFD and then A.
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // Surrogates and values above U+10FFFF are not scalars, even when their bytes are well formed.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += length;
    return value;
}

// The lead byte carries the length and the top bits, each following byte six more: U+00E9 becomes
// C3 A9.
void appendUTF8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

template <typename Predicate>
std::string trimmedBy(std::string_view text, Predicate drop) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!drop(decodeAt(text, next))) break;
        begin = next;
    }
    // The end moves only past scalars that are kept, so dropped ones between them stay and a
    // trailing run is cut. One forward pass does it, without decoding backwards. Text made up only
    // of dropped scalars gives an empty string.
    std::size_t end = begin;
    for (std::size_t i = begin; i < text.size();) {
        const char32_t c = decodeAt(text, i);
        if (!drop(c)) end = i;
    }
    return std::string(text.substr(begin, end - begin));
}

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUTF8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

std::u32string scalars(std::string_view utf8Text) {
    std::u32string out;
    // Every decode consumes at least one byte, so the byte count is enough room.
    out.reserve(utf8Text.size());
    for (std::size_t i = 0; i < utf8Text.size();) out.push_back(decodeAt(utf8Text, i));
    return out;
}

std::string utf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) appendUTF8(out, c);
    return out;
}

std::size_t unicodeScalarCount(std::string_view utf8Text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8Text.size(); ++count) decodeAt(utf8Text, i);
    return count;
}

bool isValidUTF8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t at = i;
        const char32_t c = decodeAt(bytes, i);
        // A U+FFFD really written in the text takes three bytes, EF BF BD, while a decoding
        // failure consumes one. The length tells them apart.
        if (c == 0xFFFD && !(i - at == 3 && bytes.substr(at, 3) == "\xEF\xBF\xBD")) return false;
    }
    return true;
}

bool isNewline(char32_t c) {
    // The range covers line feed, vertical tab, form feed and carriage return.
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isWhitespace(char32_t c) {
    // Tab is a control character in Unicode, not a space separator, so it needs its own test.
    return c == 0x09 || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

bool isWhitespaceOrNewline(char32_t c) {
    const auto type = u_charType(static_cast<UChar32>(c));
    return c == 0x09 || isNewline(c) || type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR ||
           type == U_PARAGRAPH_SEPARATOR;
}

bool isNumeric(char32_t c) {
    // Wider than the decimal digits: fractions such as ½ and Roman numeral characters also have a
    // numeric type.
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::string trimmed(std::string_view text) { return trimmedBy(text, isWhitespaceOrNewline); }

std::string trimmedWhitespace(std::string_view text) { return trimmedBy(text, isWhitespace); }

std::string trimmedSpacesAndTabs(std::string_view text) {
    return trimmedBy(text, [](char32_t c) { return c == U' ' || c == U'\t'; });
}

bool isBlank(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (!isWhitespaceOrNewline(decodeAt(text, i))) return false;
    }
    return true;
}

std::string lowercased(std::string_view text) {
    // Pure ASCII is mapped in place and skips the two conversions through UTF-16.
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        std::string out(text);
        for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        return out;
    }
    return toUTF8(unicode(text).toLower(icu::Locale::getRoot()));
}

std::string uppercased(std::string_view text) { return toUTF8(unicode(text).toUpper(icu::Locale::getRoot())); }

std::string capitalized(std::string_view text) {
    // Words are separated by white space: the first letter of each goes to title case,
    // the rest to lower case.
    std::string out;
    out.reserve(text.size());
    std::string word;
    // Lower-cases the whole word before raising its first scalar, so "hELLO" becomes "Hello". Only
    // that first scalar is raised: "(hello" keeps its small h.
    const auto flushWord = [&] {
        if (word.empty()) return;
        const std::string lower = lowercased(word);
        std::size_t i = 0;
        const char32_t first = decodeAt(lower, i);
        appendUTF8(out, static_cast<char32_t>(u_totitle(static_cast<UChar32>(first))));
        out.append(lower, i, std::string::npos);
        word.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const char32_t c = decodeAt(text, i);
        if (isWhitespaceOrNewline(c)) {
            flushWord();
            // White space is copied as it stands, so runs and line breaks survive.
            out.append(text.substr(at, i - at));
        } else {
            word.append(text.substr(at, i - at));
        }
    }
    // The last word has no white space after it to flush it.
    flushWord();
    return out;
}

// Splits into user-perceived characters, so a letter and its combining accent are one piece.
// Malformed input is decoded and written again first, so the pieces then hold U+FFFD in place of
// the bad bytes.
std::vector<std::string> graphemes(std::string_view text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    const std::string valid = isValidUTF8(text) ? std::string(text) : utf8(scalars(text));
    UErrorCode status = U_ZERO_ERROR;
    // The UText refers to the bytes of `valid` without copying them, and its indexes are byte
    // offsets, which is why the boundaries below can cut `valid` directly.
    UText* utext = utext_openUTF8(nullptr, valid.data(), static_cast<int64_t>(valid.size()), &status);
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // ICU calls do nothing once the status holds a failure, so one check covers both calls above.
    // Without a break iterator each scalar becomes a piece.
    if (U_FAILURE(status) || !breaks) {
        utext_close(utext);
        for (char32_t c : scalars(valid)) out.push_back(utf8(std::u32string_view(&c, 1)));
        return out;
    }
    breaks->setText(utext, status);
    int32_t start = breaks->first();
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next()) {
        out.emplace_back(valid.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    }
    utext_close(utext);
    return out;
}

std::size_t graphemeCount(std::string_view text) { return graphemes(text).size(); }

std::string graphemePrefix(std::string_view text, std::size_t count) {
    std::string out;
    std::size_t taken = 0;
    for (const auto& g : graphemes(text)) {
        // A count of 0 gives an empty string, and one beyond the end gives the whole text.
        if (taken++ == count) break;
        out += g;
    }
    return out;
}

bool isNumericCharacter(std::string_view grapheme) {
    if (grapheme.empty()) return false;
    std::size_t i = 0;
    // The first scalar decides; combining marks after it don't matter.
    return isNumeric(decodeAt(grapheme, i));
}

bool isAllNumeric(std::string_view text) {
    const auto characters = graphemes(text);
    // Without this, empty text would pass as numeric.
    if (characters.empty()) return false;
    for (const auto& c : characters) {
        if (!isNumericCharacter(c)) return false;
    }
    return true;
}

// If ICU reports an error, the text comes back unchanged.
std::string nfc(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::string(text);
    icu::UnicodeString result = normalizer->normalize(unicode(text), status);
    if (U_FAILURE(status)) return std::string(text);
    return toUTF8(result);
}

// With "a,,b" and a comma the pieces are "a", "" and "b", or "a" and "b" when empty ones are
// omitted. Empty text gives one empty piece, or none when they are omitted.
std::vector<std::string> split(std::string_view text, char separator, bool omitEmpty) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        const std::string_view piece = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (!omitEmpty || !piece.empty()) pieces.emplace_back(piece);
        if (at == std::string_view::npos) break;
        // After a trailing separator this equals the text's size, which find and substr accept, so
        // "a," ends with an empty piece.
        start = at + 1;
    }
    return pieces;
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += separator;
        out += pieces[i];
    }
    return out;
}

} // namespace torvel::Text
