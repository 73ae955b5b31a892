/*
 * Converts, checks, classifies, trims, splits and joins UTF-8 text. Code that needs characters
 * walks the bytes with `decodeAt`, which moves the index itself, so those loops have no step of
 * their own. The three trims share one template and differ in the predicate that says which
 * scalars to drop. Splitting and replacing compare bytes and never decode.
 */
#include "TorvelCore/Text/Text.h"

#include "TorvelCore/Text/TextDecoding.h"

#include <cstdint>
#include <cstring>

namespace torvel::Text {

namespace {

using TextDecoding::decodeAt;

// Skips dropped scalars at the front, then walks to the end of the text and moves `end` past each
// scalar that stays, so nothing is decoded backwards. For " a b ", `begin` is 1 and `end` becomes
// 2, then 4, which leaves "a b".
template <typename Predicate>
std::string trimmedBy(std::string_view text, Predicate drop) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!drop(decodeAt(text, next))) break;
        begin = next;
    }
    std::size_t end = begin;
    for (std::size_t i = begin; i < text.size();) {
        const char32_t c = decodeAt(text, i);
        if (!drop(c)) end = i;
    }
    return std::string(text.substr(begin, end - begin));
}

// Unicode's space separators (general category Zs).
bool isSpaceSeparator(char32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

} // namespace

std::u32string scalars(std::string_view utf8Text) {
    std::u32string out;
    // A scalar takes at least one byte, so the byte count is enough room.
    out.reserve(utf8Text.size());
    for (std::size_t i = 0; i < utf8Text.size();) out.push_back(decodeAt(utf8Text, i));
    return out;
}

std::string utf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) TextDecoding::append(out, c);
    return out;
}

std::u16string utf16Units(std::string_view utf8Text) {
    std::u16string units;
    units.reserve(utf8Text.size());
    for (std::size_t i = 0; i < utf8Text.size();) {
        const char32_t c = decodeAt(utf8Text, i);
        if (c < 0x10000) {
            units.push_back(static_cast<char16_t>(c));
        } else {
            // U+1F600 has the offset 0xF600: the top ten bits, 0x3D, give 0xD83D and the low ten,
            // 0x200, give 0xDE00.
            const char32_t offset = c - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        }
    }
    return units;
}

bool isASCII(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

std::size_t unicodeScalarCount(std::string_view utf8Text) {
    std::size_t count = 0;
    // Called only to advance `i`; the decoded value is not needed.
    for (std::size_t i = 0; i < utf8Text.size(); ++count) decodeAt(utf8Text, i);
    return count;
}

bool isValidUTF8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        // Most text is ASCII: eight bytes at a time until one has its high bit set.
        std::uint64_t eight = 0;
        if (bytes.size() - i >= sizeof eight) {
            // Copied because `bytes` may start at any address, where a direct 64-bit read could be
            // misaligned. The mask is the same in each byte, so byte order does not matter.
            std::memcpy(&eight, bytes.data() + i, sizeof eight);
            if ((eight & 0x8080808080808080ull) == 0) {
                i += sizeof eight;
                continue;
            }
        }
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t at = i;
        const char32_t c = decodeAt(bytes, i);
        // `decodeAt` also returns U+FFFD for a correctly encoded U+FFFD. A failure moves one byte,
        // so a move of three over exactly these bytes is the real character.
        if (c == 0xFFFD && !(i - at == 3 && bytes.substr(at, 3) == "\xEF\xBF\xBD")) return false;
    }
    return true;
}

bool isNewline(char32_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isWhitespace(char32_t c) { return c == 0x09 || isSpaceSeparator(c); }

// The line and paragraph separators (Zl, Zp) are U+2028 and U+2029, both line breaks.
bool isWhitespaceOrNewline(char32_t c) { return isWhitespace(c) || isNewline(c); }

std::string trimmed(std::string_view text) {
    // Most texts start and end on a visible ASCII character, which no trim drops; they are kept
    // without decoding them.
    const auto visibleASCII = [](char c) { return c > 0x20 && c < 0x7F; };
    // Bytes of multi-byte scalars fail this test whether `char` is signed or not, so such ends are
    // decoded below.
    if (!text.empty() && visibleASCII(text.front()) && visibleASCII(text.back())) return std::string(text);
    return trimmedBy(text, isWhitespaceOrNewline);
}

std::string trimmedWhitespace(std::string_view text) { return trimmedBy(text, isWhitespace); }

std::string trimmedSpacesAndTabs(std::string_view text) {
    return trimmedBy(text, [](char32_t c) { return c == U' ' || c == U'\t'; });
}

// Stops at the first scalar that is neither white space nor a line break; empty text is blank.
bool isBlank(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (!isWhitespaceOrNewline(decodeAt(text, i))) return false;
    }
    return true;
}

std::vector<std::string> split(std::string_view text, char separator, bool omitEmpty) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        const std::string_view piece = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        // "a,,b" gives "a", "" and "b", or just "a" and "b" with `omitEmpty`. Empty text gives one
        // empty piece, or none with `omitEmpty`.
        if (!omitEmpty || !piece.empty()) pieces.emplace_back(piece);
        if (at == std::string_view::npos) break;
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

std::string replacingAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would match at the same place again and again, and the loop would not end.
    if (from.empty()) return std::string(text);
    std::string result;
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        result.append(text.substr(start, at - start)).append(to);
        // Goes on after the match in the source, so replacing "aa" by "a" in "aaa" gives "aa",
        // which is not searched again.
        start = at + from.size();
    }
    result.append(text.substr(start));
    return result;
}

} // namespace torvel::Text
