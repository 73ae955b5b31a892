/*
 * Turns UTF-8 and UTF-16 bytes into Unicode scalars and writes scalars as UTF-8. Both UTF-8
 * decoders need an index inside the text and advance it by at least one byte, so a loop up to the
 * end finishes. They agree on well-formed input and differ in how many bytes a malformed sequence
 * uses up. UTF-16 reading is strict instead: one bad unit and there is no result at all.
 */
#include "TorvelCore/Text/TextDecoding.h"

namespace torvel::TextDecoding {

namespace {

std::optional<std::string> utf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
    // Empty input passes and gives an empty string, not none.
    if (bytes.size() % 2 != 0) return std::nullopt;
    const auto unit = [&](std::size_t k) -> char32_t {
        const std::uint8_t first = bytes[2 * k], second = bytes[2 * k + 1];
        return bigEndian ? static_cast<char32_t>(first << 8 | second) : static_cast<char32_t>(second << 8 | first);
    };
    const std::size_t count = bytes.size() / 2;
    std::string out;
    out.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const char32_t c = unit(k);
        if (c < 0xD800 || c > 0xDFFF) {
            append(out, c);
            continue;
        }
        // A low surrogate that comes first, or a high one at the very end, has no partner.
        if (c > 0xDBFF || k + 1 == count) return std::nullopt;
        const char32_t low = unit(k + 1);
        if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is U+1F600.
        append(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        // Skips the low surrogate just used; the loop's own step covers the high one.
        ++k;
    }
    return out;
}

} // namespace

std::optional<std::string> utf16LittleEndian(std::span<const std::uint8_t> bytes) { return utf16(bytes, false); }

std::optional<std::string> utf16BigEndian(std::span<const std::uint8_t> bytes) { return utf16(bytes, true); }

char32_t decodeAt(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    // The smallest value that needs this length. C0 80 would decode to 0, below 0x80, and is
    // refused as overlong.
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
    // Checked before the trailing bytes are read, which keeps `byte` inside the text.
    if (i + length > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            // Uses up the lead byte only, so the byte that did not fit is read again as a start:
            // C3 41 gives U+FFFD, then A.
            ++i;
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += length;
    return value;
}

// Tests each trailing byte before using it up, so after a failure `i` stands on the first byte
// that does not fit. E2 82 41 gives one U+FFFD and then A, where `decodeAt` gives two before the
// A.
char32_t decodeMaximalSubpartAt(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    std::size_t trailing = 0;
    char32_t value = 0;
    // The second byte's range excludes overlong forms, surrogates and scalars past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2, value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3, value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // C0 and C1 could only begin overlong forms, and F5 and above only values past U+10FFFF;
        // stray trailing bytes end here too.
        return 0xFFFD;
    }
    // The narrowed range holds for the second byte only, so the loop step widens it again.
    for (std::size_t k = 0; k < trailing; ++k, low = 0x80, high = 0xBF) {
        if (i >= s.size() || byte(i) < low || byte(i) > high) return 0xFFFD;
        value = (value << 6) | (byte(i++) & 0x3F);
    }
    return value;
}

// Writes the shortest form, so U+20AC becomes E2 82 AC. The caller must pass a scalar value;
// surrogates and values past U+10FFFF are not filtered out.
void append(std::string& out, char32_t c) {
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

} // namespace torvel::TextDecoding
