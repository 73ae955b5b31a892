#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace torvel {

// Bytes as lowercase hexadecimal, two digits each: how digests are written into names and ids.
inline std::string lowercaseHex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        out.push_back(digits[byte >> 4]);
        out.push_back(digits[byte & 0x0f]);
    }
    return out;
}

} // namespace torvel
