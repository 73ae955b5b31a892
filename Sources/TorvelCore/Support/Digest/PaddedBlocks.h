#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace torvel::PaddedBlocks {

// Hands `bytes` to `compress` in 64-byte blocks, the last one or two padded with a one bit, zeros
// and the length in bits, big-endian: the framing SHA-1 and SHA-256 share.
template <typename Compress>
void feed(std::string_view bytes, Compress&& compress) {
    std::size_t offset = 0;
    for (; bytes.size() - offset >= 64; offset += 64) {
        compress(reinterpret_cast<const std::uint8_t*>(bytes.data() + offset));
    }
    std::uint8_t tail[128] = {};
    const std::size_t rest = bytes.size() - offset;
    if (rest > 0) std::memcpy(tail, bytes.data() + offset, rest);
    tail[rest] = 0x80;
    const std::size_t tailLength = rest < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
    for (int i = 0; i < 8; ++i) tail[tailLength - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
    for (std::size_t block = 0; block < tailLength; block += 64) compress(tail + block);
}

// The state's words as the digest's bytes, each word big-endian.
template <std::size_t Words>
std::array<std::uint8_t, 4 * Words> bigEndian(const std::uint32_t (&state)[Words]) {
    std::array<std::uint8_t, 4 * Words> out{};
    for (std::size_t i = 0; i < Words; ++i) {
        for (std::size_t k = 0; k < 4; ++k) out[4 * i + k] = static_cast<std::uint8_t>(state[i] >> (24 - 8 * k));
    }
    return out;
}

} // namespace torvel::PaddedBlocks
