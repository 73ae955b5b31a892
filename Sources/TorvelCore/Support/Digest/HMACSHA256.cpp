#include "TorvelCore/Support/Digest/HMACSHA256.h"

#include "TorvelCore/Support/Digest/SHA256.h"

#include <string>

namespace torvel::HMACSHA256 {

std::array<std::uint8_t, 32> authenticationCode(std::string_view message, std::string_view key) {
    constexpr std::size_t blockSize = 64;
    std::string block(blockSize, '\0');
    if (key.size() > blockSize) {
        const auto hashed = SHA256::digest(key);
        std::copy(hashed.begin(), hashed.end(), block.begin());
    } else {
        std::copy(key.begin(), key.end(), block.begin());
    }
    std::string inner(blockSize, '\0');
    std::string outer(blockSize, '\0');
    for (std::size_t i = 0; i < blockSize; ++i) {
        inner[i] = static_cast<char>(block[i] ^ 0x36);
        outer[i] = static_cast<char>(block[i] ^ 0x5c);
    }
    inner.append(message);
    const auto innerDigest = SHA256::digest(inner);
    outer.append(reinterpret_cast<const char*>(innerDigest.data()), innerDigest.size());
    return SHA256::digest(outer);
}

} // namespace torvel::HMACSHA256
