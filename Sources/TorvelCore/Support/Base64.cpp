/*
 * Converts between bytes and Base64 text in groups of three bytes and four characters, packing
 * each group into a 24-bit number that is cut into 6-bit digits. The URL-safe form is made from
 * the standard one by dropping the padding and swapping two characters; the decoder knows the
 * standard alphabet only.
 */
#include "TorvelCore/Support/Base64.h"

#include <cstdint>

namespace torvel::Base64 {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value 0 to 63 of a character, or -1 outside the alphabet. "=" gives -1 too, so the decoder
// has to deal with padding before it asks here.
int digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

std::string encoded(const Bytes& bytes) {
    // Written into its final length: keys of every card are encoded on a card's first sight.
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    // The text starts out filled with "=", so a short last group only writes its digits: the
    // single byte 0x4D writes "TQ" and leaves "==" behind it.
    char* at = out.data();
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t triple = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        *at++ = alphabet[(triple >> 18) & 63];
        *at++ = alphabet[(triple >> 12) & 63];
        *at++ = alphabet[(triple >> 6) & 63];
        *at++ = alphabet[triple & 63];
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        const std::uint32_t triple = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        *at++ = alphabet[(triple >> 18) & 63];
        *at++ = alphabet[(triple >> 12) & 63];
        if (rest == 2) *at = alphabet[(triple >> 6) & 63];
    }
    return out;
}

std::optional<Bytes> decoded(std::string_view text) {
    // An empty text passes this check and decodes to no bytes.
    if (text.size() % 4 != 0) return std::nullopt;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int digits[4];
        int padding = 0;
        for (int j = 0; j < 4; ++j) {
            const char c = text[i + j];
            // Padding is accepted only in the last two places of the last quartet; anywhere else
            // "=" is refused as a character without a value.
            if (c == '=' && last && j >= 2) {
                digits[j] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) return std::nullopt;  // data after padding
            digits[j] = digit(c);
            if (digits[j] < 0) return std::nullopt;
        }
        const std::uint32_t triple = (digits[0] << 18) | (digits[1] << 12) | (digits[2] << 6) | digits[3];
        out.push_back(static_cast<std::uint8_t>(triple >> 16));
        // Each "=" takes one byte off the group: "TQ==" gives 0x4D alone, and "TWE=" gives 0x4D
        // and 0x61.
        if (padding < 2) out.push_back(static_cast<std::uint8_t>((triple >> 8) & 0xFF));
        if (padding < 1) out.push_back(static_cast<std::uint8_t>(triple & 0xFF));
    }
    return out;
}

std::string urlSafeUnpadded(const Bytes& bytes) {
    std::string out = encoded(bytes);
    while (!out.empty() && out.back() == '=') out.pop_back();
    for (char& c : out) {
        if (c == '+') c = '-';
        else if (c == '/') c = '_';
    }
    return out;
}

} // namespace torvel::Base64
